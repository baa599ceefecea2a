// How a configuration's pictures are drawn: font smoothing, the screen, visual styles and the
// list view's font, as the record's "environment" of a configuration.
#pragma once

#include <nlohmann/json.hpp>

namespace tour {

// GDI handles do not cross processes, so the list view's font and theme are read from a list
// view of the tour's own, made hidden on the same desktop, with the shell manifest's activation
// context active when fManifest (as the program has it with /manifest:on). The session-wide
// settings (smoothing, screen) are the same in every process of the desktop; neither program
// declares itself DPI-aware, so both see the same DPI. Fields the platform does not answer are
// null.
nlohmann::json ReadEnvironment(bool fManifest);

}  // namespace tour
