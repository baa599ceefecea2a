/*
 * Holds the tour's plan as data: which option sets to start the program with, and which commands,
 * dialog entries and header clicks to send it in turn. Small builder functions turn ids and texts
 * into Action and Entry values, and TourSteps strings them together into one ordered list. Nothing
 * here touches a window; RunCommand and the driver act on these values later. The steps build on
 * each other, since a Get step reads back what an earlier step left in the program, so their order
 * is part of the plan.
 */
#include "tour/run/steps.h"

#include "driver/texts.h"
#include "res/resource.h"

namespace tour {

namespace {

// Leaves kind at its default and dialogCaption empty. The empty caption makes the dialog polling
// in RunCommand return at once, so a command built this way must not open a dialog that waits for
// entries.
Action Command(UINT id)
{
    Action action;
    action.id = id;
    return action;
}

// The caption is what RunCommand finds the dialog by, and if no dialog with it shows, the step
// fails. Entries are made in the order given, then OK is pressed; the first one that cannot be set
// cancels the dialog, and the rest are not tried.
Action Dialog(UINT id, const wchar_t* pszCaption, std::vector<Entry> entries)
{
    Action action = Command(id);
    action.dialogCaption = pszCaption;
    action.entries = std::move(entries);
    return action;
}

// Here id carries a column number instead of a command id, so a reader of the action must look at
// kind before using id.
Action ClickColumn(UINT column)
{
    Action action;
    action.kind = Action::Kind::ClickColumn;
    action.id = column;
    return action;
}

// An edit control's content. Numbers are passed as text too, e.g. L"255" for a colour part.
Entry Text(int id, const std::wstring& text)
{
    return {id, text, false};
}

// The text stays empty because filling the dialog looks at fCheck first and then only sets the
// check. There is no entry for clearing a box.
Entry Checked(int id)
{
    return {id, std::wstring(), true};
}

}  // namespace

// Built on the first call and kept until the program ends, so references to it and to its elements
// stay valid.
const std::vector<Configuration>& Configurations()
{
    // The two switches in all four combinations. fManifest repeats what the /manifest option says
    // and is not derived from it, so change both together.
    static const std::vector<Configuration> configurations = {
        {"manifest-messages", "manifest, messages", {L"/manifest:on", L"/messages:on"}, true},
        {"manifest-interface", "manifest, interface", {L"/manifest:on", L"/messages:off"}, true},
        {"nomanifest-messages", "no manifest, messages", {L"/manifest:off", L"/messages:on"}, false},
        {"nomanifest-interface", "no manifest, interface", {L"/manifest:off", L"/messages:off"}, false},
    };
    return configurations;
}

// The paths are copied into the returned steps, so files need not outlive the call.
std::vector<Step> TourSteps(const StepFiles& files)
{
    const std::wstring& bmp = files.bitmap;
    // Order matters: bkcolor-get follows bkcolor-set to read 255,224,160 back, and column-get-none
    // must come before the first header click. The last view chosen before column-click is icons,
    // so that step switches to Details itself, as a list view shows its column headers there.
    // Values in the titles are typed by hand and must follow the entries.
    return {
        {"start", L"Start: icon view, as the program comes up", {}},
        {"bkcolor-get-start", L"Background colour, Get, as started", {Command(IDM_BKCOLOR_GET)}},
        {"view-details", L"View, Details", {Command(IDM_VIEW_DETAILS)}},
        {"view-smallicons", L"View, Small Icons", {Command(IDM_VIEW_SMALLICONS)}},
        {"view-list", L"View, List", {Command(IDM_VIEW_LIST)}},
        {"view-tile", L"View, Tile", {Command(IDM_VIEW_TILE)}},
        {"view-icons", L"View, Icons", {Command(IDM_VIEW_ICONS)}},
        {"style-report", L"Styles, Report", {Command(IDM_STYLE_REPORT)}},
        {"style-smallicons", L"Styles, Small Icons", {Command(IDM_STYLE_SMALLICONS)}},
        {"style-list", L"Styles, List", {Command(IDM_STYLE_LIST)}},
        {"style-icons", L"Styles, Icons", {Command(IDM_STYLE_ICONS)}},
        {"bkcolor-set", L"Background colour 255,224,160",
         {Dialog(IDM_BKCOLOR_SET, e2e::c_szColourCaption,
                 {Text(IDC_RED, L"255"), Text(IDC_GREEN, L"224"), Text(IDC_BLUE, L"160")})}},
        {"bkcolor-get", L"Background colour, Get", {Command(IDM_BKCOLOR_GET)}},
        {"bkcolor-clear", L"Background colour Clear, then Get", {Command(IDM_BKCOLOR_CLEAR), Command(IDM_BKCOLOR_GET)}},
        {"window-redraw", L"Window, Redraw: the backdrop shows where the control paints no background",
         {Command(IDM_WINDOW_REDRAW)}},
        {"window-disable", L"Window, Disable", {Command(IDM_WINDOW_DISABLE)}},
        {"window-enable", L"Window, Enable", {Command(IDM_WINDOW_ENABLE)}},
        {"bitmap-set", L"Bitmap image, plain",
         {Dialog(IDM_BITMAP_SET, e2e::c_szBitmapCaption,
                 {Text(IDC_IMAGE, bmp), Text(IDC_XOFFSET, L"0"), Text(IDC_YOFFSET, L"0")})}},
        {"image-get", L"Image, Get", {Command(IDM_IMAGE_GET)}},
        {"bitmap-set-tiled", L"Bitmap image, tiled",
         {Dialog(IDM_BITMAP_SET, e2e::c_szBitmapCaption,
                 {Text(IDC_IMAGE, bmp), Checked(IDC_TILE), Text(IDC_XOFFSET, L"0"), Text(IDC_YOFFSET, L"0")})}},
        {"bitmap-set-tiled-offset", L"Bitmap image, tiled with offset 30,40",
         {Dialog(IDM_BITMAP_SET, e2e::c_szBitmapCaption,
                 {Text(IDC_IMAGE, bmp), Checked(IDC_TILE), Checked(IDC_TILEOFFSET), Text(IDC_XOFFSET, L"30"),
                  Text(IDC_YOFFSET, L"40")})}},
        {"image-get-tiled-offset", L"Image, Get, after the tiled image with offset", {Command(IDM_IMAGE_GET)}},
        {"bitmap-null", L"Bitmap image, Null", {Command(IDM_BITMAP_NULL)}},
        {"image-clear", L"Image, Clear", {Command(IDM_IMAGE_CLEAR)}},
        {"url-set", L"URL image",
         {Dialog(IDM_URL_SET, e2e::c_szUrlCaption,
                 {Text(IDC_IMAGE, L"http://localhost/tarnwell-tour.png"), Text(IDC_XOFFSET, L"0"),
                  Text(IDC_YOFFSET, L"0")})}},
        {"image-get-url", L"Image, Get, after the URL image", {Command(IDM_IMAGE_GET)}},
        {"url-null", L"URL image, Null", {Command(IDM_URL_NULL)}},
        {"watermark-set", L"Watermark, alpha-blended",
         {Dialog(IDM_WATERMARK_SET, e2e::c_szWatermarkCaption,
                 {Text(IDC_IMAGE, files.watermark), Checked(IDC_ALPHABLEND)})}},
        {"watermark-get", L"Watermark, Get", {Command(IDM_WATERMARK_GET)}},
        {"watermark-clear", L"Watermark, Clear", {Command(IDM_WATERMARK_CLEAR)}},
        {"transparent-set", L"Transparent background on, then Background colour, Get",
         {Command(IDM_TRANSPARENT_SET), Command(IDM_BKCOLOR_GET)}},
        {"transparent-clear", L"Transparent background off", {Command(IDM_TRANSPARENT_CLEAR)}},
        {"column-get-none", L"Column, Get Selected, before any click", {Command(IDM_COLUMN_GETSELECTED)}},
        {"column-click", L"Details view, click column 1, Get Selected",
         {Command(IDM_VIEW_DETAILS), ClickColumn(1), Command(IDM_COLUMN_GETSELECTED)}},
        {"sortcolor-set", L"Column colour 0,128,255",
         {Dialog(IDM_SORTCOLOR_SET, e2e::c_szColourCaption,
                 {Text(IDC_RED, L"0"), Text(IDC_GREEN, L"128"), Text(IDC_BLUE, L"255")})}},
        {"sortcolor-get", L"Column colour, Get", {Command(IDM_SORTCOLOR_GET)}},
        {"sortcolor-clear", L"Column colour Clear, then Get", {Command(IDM_SORTCOLOR_CLEAR), Command(IDM_SORTCOLOR_GET)}},
    };
}

// Takes command ids only; the id of a ClickColumn action is a column number and has no meaning
// here. The result is a string literal, never null, and needs no freeing.
const char* MenuPath(UINT id)
{
    // A command added to TourSteps needs a row here as well, or its path comes back empty.
    static const struct {
        UINT id;
        const char* pszPath;
    } c_menu[] = {
        {IDM_WINDOW_REDRAW, "Window, Redraw"},
        {IDM_WINDOW_ENABLE, "Window, Enable"},
        {IDM_WINDOW_DISABLE, "Window, Disable"},
        {IDM_VIEW_ICONS, "View, Icons"},
        {IDM_VIEW_DETAILS, "View, Details"},
        {IDM_VIEW_SMALLICONS, "View, Small Icons"},
        {IDM_VIEW_LIST, "View, List"},
        {IDM_VIEW_TILE, "View, Tile"},
        {IDM_STYLE_ICONS, "Styles, Icons"},
        {IDM_STYLE_REPORT, "Styles, Report"},
        {IDM_STYLE_SMALLICONS, "Styles, Small Icons"},
        {IDM_STYLE_LIST, "Styles, List"},
        {IDM_TRANSPARENT_SET, "Extended Styles, Transparent Background, Set"},
        {IDM_TRANSPARENT_CLEAR, "Extended Styles, Transparent Background, Clear"},
        {IDM_BKCOLOR_SET, "Background, Color, Set..."},
        {IDM_BKCOLOR_CLEAR, "Background, Color, Clear"},
        {IDM_BKCOLOR_GET, "Background, Color, Get"},
        {IDM_BITMAP_SET, "Background, Image, Bitmap, Set..."},
        {IDM_BITMAP_NULL, "Background, Image, Bitmap, Null"},
        {IDM_URL_SET, "Background, Image, URL, Set..."},
        {IDM_URL_NULL, "Background, Image, URL, Null"},
        {IDM_IMAGE_CLEAR, "Background, Image, Clear"},
        {IDM_IMAGE_GET, "Background, Image, Get"},
        {IDM_WATERMARK_SET, "Background, Watermark, Set..."},
        {IDM_WATERMARK_CLEAR, "Background, Watermark, Clear"},
        {IDM_WATERMARK_GET, "Background, Watermark, Get"},
        {IDM_COLUMN_GETSELECTED, "Column, Get Selected"},
        {IDM_SORTCOLOR_SET, "Column, Colour, Set..."},
        {IDM_SORTCOLOR_CLEAR, "Column, Colour, Clear"},
        {IDM_SORTCOLOR_GET, "Column, Colour, Get"},
    };
    // A linear search is enough for a table this short, and the first match wins, so ids should be
    // unique.
    for (const auto& item : c_menu) {
        if (item.id == id)
            return item.pszPath;
    }
    return "";
}

}  // namespace tour
