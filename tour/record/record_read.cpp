/*
 * Loads a record and refuses it unless its fields fit its format. LoadRecord finds the file, reads
 * it within a size limit, parses it within bounds, checks the format number and then has
 * CheckRecord walk down from the record through configurations and steps to pictures and their
 * regions. One CChecker goes through the whole walk and keeps the first failure, which becomes the
 * message. RecordsFitTogether and PictureClaimOf read fields without checking them again, so they
 * need records that LoadRecord accepted.
 */
#include "tour/record/record_read.h"

#include <windows.h>

#include <set>

#include "common/text.h"
#include "tour/record/bounded_json.h"
#include "tour/record/record_limits.h"
#include "tour/record/record_format.h"

namespace field = tour::field;

namespace {

using nlohmann::json;

// Reads the file into *pBytes in one piece. On failure *pWhy holds a phrase without the path,
// which LoadRecord puts in front.
bool ReadWholeFile(const std::wstring& path, std::string* pBytes, std::wstring* pWhy)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        // Taken before the strings are built, since calls made for them could change the thread's
        // last error.
        const DWORD dwError = GetLastError();
        *pWhy = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND
                    ? L"no such file"
                    : L"cannot be opened (error " + std::to_wstring(dwError) + L")";
        return false;
    }
    LARGE_INTEGER size = {};
    bool fOk = GetFileSizeEx(hFile, &size) != FALSE;
    // Refused by size alone, before any memory is set aside for the content. A file of exactly
    // 2097152 bytes still passes, and the DWORD cast below cannot cut off anything.
    if (fOk && size.QuadPart > tour::c_cbRecordMax) {
        *pWhy = L"is too large to be a record";
        CloseHandle(hFile);
        return false;
    }
    if (fOk) {
        pBytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD cbRead = 0;
        // An empty file counts as read, since there is no first byte to point at; its content is
        // then left to the parser. A read that returns fewer bytes than the size promised fails.
        fOk = pBytes->empty() || (ReadFile(hFile, &(*pBytes)[0], static_cast<DWORD>(pBytes->size()), &cbRead,
                                           nullptr) &&
                                  cbRead == pBytes->size());
    }
    if (!fOk)
        *pWhy = L"cannot be read (error " + std::to_wstring(GetLastError()) + L")";
    CloseHandle(hFile);
    return fOk;
}

// A text from the record quoted in a message: never more than a few dozen characters of it.
std::string Quoted(const std::string& text)
{
    // Counted in bytes, as size() counts: a text of 40 bytes is shown whole, one of 41 is cut and
    // gets the dots.
    constexpr size_t c_cchShown = 40;
    if (text.size() <= c_cchShown)
        return "\"" + text + "\"";
    return "\"" + Utf8Start(text, c_cchShown) + "...\"";
}

// nlohmann keeps non-negative integers as unsigned, yet a signed one >= 0 is as whole; an
// unsigned one is compared as it is (as signed, 2^63 and more would count as negative).
bool IsWholeNumber(const json& value)
{
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<json::number_integer_t>() >= 0);
}

// The first field that does not fit the format, as a path like configurations[1].steps[0].key.
class CChecker {
public:
    // The message doubles as the flag, so a failure needs a text that is not empty.
    bool Failed() const { return !m_what.empty(); }
    const std::string& What() const { return m_what; }

    // The pointer returned by this and the other lookups points into parent and is good only while
    // the record stays unchanged.
    const json* Object(const json& parent, const char* pszKey, const std::string& where)
    {
        return Field(parent, pszKey, where, json::value_t::object, "an object");
    }
    const json* Array(const json& parent, const char* pszKey, const std::string& where)
    {
        return Field(parent, pszKey, where, json::value_t::array, "an array");
    }
    // With fNullable, a null result may mean a JSON null as well as a failure; Failed tells the
    // two apart.
    const json* String(const json& parent, const char* pszKey, const std::string& where, bool fNullable = false)
    {
        return Field(parent, pszKey, where, json::value_t::string, "a string", fNullable);
    }
    // number_unsigned only marks the case for Field, which then asks IsWholeNumber instead of
    // comparing the stored type.
    const json* Count(const json& parent, const char* pszKey, const std::string& where, bool fNullable = false)
    {
        return Field(parent, pszKey, where, json::value_t::number_unsigned, "a whole number", fNullable);
    }
    // Later calls change nothing: the first problem is the one reported, and callers may go on
    // after a failure without losing it.
    void Fail(const std::string& what)
    {
        if (m_what.empty())
            m_what = what;
    }

private:
    // The lookup behind Object, Array, String and Count. It gives the value when it is there and
    // of the type asked for, and otherwise records why not, except for a null that fNullable
    // allows.
    const json* Field(const json& parent, const char* pszKey, const std::string& where, json::value_t type,
                      const char* pszType, bool fNullable = false)
    {
        // After a failure each lookup gives null, so callers can make several in a row and test
        // once at the end.
        if (Failed())
            return nullptr;
        // The key "file" under "program" is named program.file; at the top of the record, where is
        // empty and the bare key is the name.
        const std::string name = where.empty() ? pszKey : where + "." + pszKey;
        const auto it = parent.find(pszKey);
        if (it == parent.end()) {
            Fail(name + " is missing");
            return nullptr;
        }
        if (fNullable && it->is_null())
            return nullptr;
        // Other types must match exactly. A whole number may be stored as signed or unsigned, so
        // it has its own test.
        const bool fFits = type == json::value_t::number_unsigned ? IsWholeNumber(*it) : it->type() == type;
        if (!fFits) {
            Fail(name + " is not " + pszType + (fNullable ? " or null" : ""));
            return nullptr;
        }
        return &*it;
    }

    // Empty as long as everything checked has fitted.
    std::string m_what;
};

// At most cMax entries in the array, named where.
bool CheckCount(CChecker* pCheck, const json& array, size_t cMax, const std::string& where)
{
    // Exactly cMax entries still fit: 128 steps pass, 129 fail.
    if (array.size() <= cMax)
        return true;
    pCheck->Fail(where + " has " + std::to_string(array.size()) + " entries; a record holds at most " +
                 std::to_string(cMax));
    return false;
}

// Pictures must stay inside the record's folder: a record from elsewhere must not make the
// comparison read (or copy) files from anywhere else.
bool IsSafeRelativePath(const std::string& file)
{
    // A colon would allow a drive as in C:a.png, or a named stream as in a.png:b. Backslashes are
    // refused so that '/' is the only separator the loop below has to split at.
    if (file.empty() || file[0] == '/' || file[0] == '\\' || file.find(':') != std::string::npos ||
        file.find('\\') != std::string::npos)
        return false;
    // For "pictures/a.png" the first '/' is at 8: the part "pictures" passes, iStart becomes 9,
    // and the part "a.png" runs to the end, so the path is accepted. "a//b" and "a/" fail on an
    // empty part, "a/../b" on its "..". This judges the spelling only; links on the disk are
    // caught by CPictureFile::Open.
    size_t iStart = 0;
    for (;;) {
        const size_t iEnd = file.find('/', iStart);
        const std::string part = file.substr(iStart, iEnd == std::string::npos ? std::string::npos : iEnd - iStart);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (iEnd == std::string::npos)
            return true;
        iStart = iEnd + 1;
    }
}

// A configuration or a step: an object with a key that is not empty and a title.
bool CheckKeyAndTitle(CChecker* pCheck, const json& item, const std::string& where)
{
    if (!item.is_object()) {
        pCheck->Fail(where + " is not an object");
        return false;
    }
    const json* pKey = pCheck->String(item, field::c_szKey, where);
    // pKey is null when the key is missing or no string, and that failure is already recorded. An
    // empty key is refused because keys tell configurations and steps apart.
    if (pKey && pKey->get_ref<const std::string&>().empty())
        pCheck->Fail(where + ".key is empty");
    pCheck->String(item, field::c_szTitle, where);
    // True promises callers that item is an object whose key is a string, which they rely on when
    // they read the key directly.
    return !pCheck->Failed();
}

// A rectangle on a picture (right and bottom exclusive): at least a pixel, all inside it.
void CheckRectangle(CChecker* pCheck, const json& rect, const std::string& where, const json& width,
                    const json& height)
{
    // width and height are the picture's own fields, already checked by CheckStep as whole numbers
    // above 0.
    const json* pLeft = pCheck->Count(rect, field::c_szLeft, where);
    const json* pTop = pCheck->Count(rect, field::c_szTop, where);
    const json* pRight = pCheck->Count(rect, field::c_szRight, where);
    const json* pBottom = pCheck->Count(rect, field::c_szBottom, where);
    // Past this test all four pointers are set, so they can be dereferenced.
    if (pCheck->Failed())
        return;
    // Since right is exclusive, left 10 and right 10 hold nothing, while 10 and 11 hold one
    // column. Left and top need no test against the picture: they lie below right and bottom,
    // which the next test bounds. JSON numbers compare by value here, whether stored signed or
    // unsigned.
    if (!(*pLeft < *pRight) || !(*pTop < *pBottom))
        pCheck->Fail(where + " holds no pixel");
    else if (*pRight > width || *pBottom > height)
        pCheck->Fail(where + " reaches past the picture's " + width.dump() + " x " + height.dump() + " pixels");
}

// The picture's part under pszKey when it is there and not null; a missing one fails when
// it is required.
const json* PresentPart(CChecker* pCheck, const json& picture, const char* pszKey, const std::string& where,
                        bool fRequired)
{
    // A null result stands for absent, null or failed alike; the callers then have nothing to
    // check, and the failure, if there is one, stays in pCheck.
    const auto it = picture.find(pszKey);
    if (it == picture.end()) {
        if (fRequired)
            pCheck->Fail(where + " is missing");
        return nullptr;
    }
    return it->is_null() ? nullptr : &*it;
}

// Where the control drew its content; false when the picture's check goes no further.
bool CheckRegions(CChecker* pCheck, const json& regions, const std::string& where, const json& width,
                  const json& height)
{
    if (!regions.is_array()) {
        pCheck->Fail(where + " is not an array or null");
        return true;
    }
    // Too many regions end the check before the loop, so no more than 256 are walked.
    if (!CheckCount(pCheck, regions, tour::c_cRegionsMax, where))
        return false;
    for (size_t i = 0; i < regions.size() && !pCheck->Failed(); ++i) {
        const json& region = regions[i];
        const std::string whereRegion = where + "[" + std::to_string(i) + "]";
        if (!region.is_object()) {
            pCheck->Fail(whereRegion + " is not an object");
            return false;
        }
        // A region of any other kind fails the record, so a new kind has to be added here before
        // records may use it.
        const json* pKind = pCheck->String(region, field::c_szKind, whereRegion);
        if (pKind && *pKind != "header" && *pKind != "icon" && *pKind != "label")
            pCheck->Fail(whereRegion + ".kind " + Quoted(pKind->get<std::string>()) + " is not header, icon or label");
        // Also called after a bad kind, where it does nothing: its lookups give null once the
        // check has failed.
        CheckRectangle(pCheck, region, whereRegion, width, height);
    }
    return true;
}

// Where the control drew its content and what changed since the step before (format 3),
// checked against the picture's size wherever present; a format 3 picture gives both, null
// where unknown.
void CheckPictureParts(CChecker* pCheck, const json& picture, const std::string& where, bool fRequired)
{
    // at() throws on a missing field; CheckStep calls this only when width and height have passed.
    const json& width = picture.at("width");
    const json& height = picture.at("height");
    const std::string whereRegions = where + "." + field::c_szRegions;
    // In formats 1 and 2 fRequired is false and a missing part passes, but one that is present is
    // still checked in full.
    const json* pRegions = PresentPart(pCheck, picture, field::c_szRegions, whereRegions, fRequired);
    if (pRegions && !CheckRegions(pCheck, *pRegions, whereRegions, width, height))
        return;
    const std::string whereChanged = where + "." + field::c_szChanged;
    const json* pChanged = PresentPart(pCheck, picture, field::c_szChanged, whereChanged, fRequired);
    if (pChanged && !pChanged->is_object())
        pCheck->Fail(whereChanged + " is not an object or null");
    else if (pChanged)
        CheckRectangle(pCheck, *pChanged, whereChanged, width, height);
}

void CheckStep(CChecker* pCheck, const json& step, const std::string& where, int nFormat)
{
    // Anything but an object with a key and title ends here, as the lookups below need an object.
    if (!CheckKeyAndTitle(pCheck, step, where))
        return;
    // Only the number of commands and of entries is bounded here; what the items hold is not
    // looked at.
    if (const json* pCommands = pCheck->Array(step, field::c_szCommands, where))
        CheckCount(pCheck, *pCommands, tour::c_cItemsMax, where + ".commands");
    if (const json* pEntries = pCheck->Array(step, field::c_szEntries, where))
        CheckCount(pCheck, *pEntries, tour::c_cItemsMax, where + ".entries");
    if (const json* pBoxes = pCheck->Array(step, field::c_szBoxes, where)) {
        // Returns before the loop, so an oversized array is not walked.
        if (!CheckCount(pCheck, *pBoxes, tour::c_cItemsMax, where + ".boxes"))
            return;
        for (size_t i = 0; i < pBoxes->size(); ++i) {
            const std::string whereBox = where + ".boxes[" + std::to_string(i) + "]";
            if (!(*pBoxes)[i].is_object()) {
                pCheck->Fail(whereBox + " is not an object");
                return;
            }
            pCheck->String((*pBoxes)[i], field::c_szIcon, whereBox);
            pCheck->String((*pBoxes)[i], field::c_szText, whereBox);
        }
    }
    if (pCheck->Failed())
        return;
    // Looked up directly because the cases differ: an absent picture fails, a null one is a step
    // without a picture, and anything else must be an object.
    const auto itPicture = step.find(field::c_szPicture);
    if (itPicture == step.end()) {
        pCheck->Fail(where + ".picture is missing");
    } else if (!itPicture->is_null()) {
        const std::string wherePicture = where + ".picture";
        if (!itPicture->is_object()) {
            pCheck->Fail(wherePicture + " is not an object or null");
            return;
        }
        const json* pFile = pCheck->String(*itPicture, field::c_szFile, wherePicture);
        // Keeps a path such as ../other/a.png from ever reaching PicturePath, which joins folder
        // and file without a check of its own.
        if (pFile && !IsSafeRelativePath(pFile->get<std::string>()))
            pCheck->Fail(wherePicture + ".file is not a path inside the record's folder");
        const json* pWidth = pCheck->Count(*itPicture, field::c_szWidth, wherePicture);
        const json* pHeight = pCheck->Count(*itPicture, field::c_szHeight, wherePicture);
        // Zero is ruled out here, so the rectangle checks can count on a picture of at least one
        // pixel.
        if (pWidth && pHeight && (*pWidth == 0 || *pHeight == 0))
            pCheck->Fail(wherePicture + " has no pixels");
        // The same bound that DecodeRecordPicture sets, so a record cannot claim a size that the
        // decoding would refuse anyway: 4096 passes, 4097 does not.
        if (pWidth && pHeight && (*pWidth > tour::c_cxyPictureMax || *pHeight > tour::c_cxyPictureMax))
            pCheck->Fail(wherePicture + " is larger than " + std::to_string(tour::c_cxyPictureMax) + " x " +
                         std::to_string(tour::c_cxyPictureMax) + " pixels");
        pCheck->String(*itPicture, field::c_szHash, wherePicture);
        // The parts are measured against width and height, so they wait until both are known to be
        // good.
        if (!pCheck->Failed())
            CheckPictureParts(pCheck, *itPicture, wherePicture, nFormat >= 3);
    }
    // The field must be there even when nothing went wrong; null then says so.
    const auto itProblem = step.find(field::c_szProblem);
    if (itProblem == step.end())
        pCheck->Fail(where + ".problem is missing");
    else if (!itProblem->is_null() && !itProblem->is_string())
        pCheck->Fail(where + ".problem is not a string or null");
}

// Fields of an object that may be null or absent (unknown) but, when given, have their type.
struct OptionalField {
    const char* pszKey;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    bool (*pfnFits)(const json& value);
    // Set into "is not ... or null", so it is worded to read well there: "true, false" gives "is
    // not true, false or null".
    const char* pszType;
};

void CheckOptionalFields(CChecker* pCheck, const json& object, const std::string& where, const OptionalField* pFields,
                         size_t cFields)
{
    // Stops at the first field that does not fit. A field missing from the table is not reported,
    // so unknown names pass.
    for (size_t i = 0; i < cFields && !pCheck->Failed(); ++i) {
        const auto it = object.find(pFields[i].pszKey);
        if (it != object.end() && !it->is_null() && !pFields[i].pfnFits(*it))
            pCheck->Fail(where + "." + pFields[i].pszKey + " is not " + pFields[i].pszType + " or null");
    }
}

// How the configuration's pictures were drawn (format 2); absent in format 1.
void CheckEnvironment(CChecker* pCheck, const json& configuration, const std::string& where)
{
    const auto it = configuration.find(field::c_szEnvironment);
    if (it == configuration.end() || it->is_null())
        return;
    const std::string whereEnvironment = where + ".environment";
    if (!it->is_object()) {
        pCheck->Fail(whereEnvironment + " is not an object or null");
        return;
    }
    // Names outside the table are accepted, so their number is what needs a bound: 32 fields pass,
    // 33 fail.
    if (it->size() > tour::c_cEnvironmentFieldsMax) {
        pCheck->Fail(whereEnvironment + " has " + std::to_string(it->size()) + " fields; a record holds at most " +
                     std::to_string(tour::c_cEnvironmentFieldsMax));
        return;
    }
    // A new environment field needs a line here to have its type checked. Each may be absent or
    // null, which means unknown.
    static const OptionalField c_fields[] = {
        {"fontSmoothing", [](const json& v) { return v.is_boolean(); }, "true, false"},
        {"fontSmoothingType", [](const json& v) { return v.is_number_integer(); }, "an integer"},
        {"dpiX", IsWholeNumber, "a whole number"},
        {"dpiY", IsWholeNumber, "a whole number"},
        {"colourDepth", IsWholeNumber, "a whole number"},
        {"screen", [](const json& v) { return v.is_object(); }, "an object"},
        {"visualStyles", [](const json& v) { return v.is_boolean(); }, "true, false"},
        {"listViewFont", [](const json& v) { return v.is_object(); }, "an object"},
    };
    CheckOptionalFields(pCheck, *it, whereEnvironment, c_fields, ARRAYSIZE(c_fields));
    // The table has only settled that screen is an object, null or absent. When it is an object,
    // its width and height are both required.
    const auto itScreen = it->find("screen");
    if (itScreen != it->end() && itScreen->is_object()) {
        pCheck->Count(*itScreen, "width", whereEnvironment + ".screen");
        pCheck->Count(*itScreen, "height", whereEnvironment + ".screen");
    }
    const auto itFont = it->find("listViewFont");
    if (itFont != it->end() && itFont->is_object()) {
        const std::string whereFont = whereEnvironment + ".listViewFont";
        pCheck->String(*itFont, "requestedFace", whereFont);
        // A LOGFONT's height: negative asks for a character height, positive for a cell height.
        const auto itRequested = itFont->find("requestedHeight");
        // Count would refuse the negative heights that are normal here, such as -12, so the field
        // is looked up directly and any integer will do.
        if (itRequested == itFont->end())
            pCheck->Fail(whereFont + ".requestedHeight is missing");
        else if (!itRequested->is_number_integer())
            pCheck->Fail(whereFont + ".requestedHeight is not an integer");
        pCheck->String(*itFont, "face", whereFont);
        // Unlike the requested height, this one may not be negative, so Count fits.
        pCheck->Count(*itFont, "height", whereFont);
    }
}

void CheckConfiguration(CChecker* pCheck, const json& configuration, const std::string& where, int nFormat)
{
    if (!CheckKeyAndTitle(pCheck, configuration, where))
        return;
    if (const json* pOptions = pCheck->Array(configuration, field::c_szOptions, where)) {
        CheckCount(pCheck, *pOptions, tour::c_cItemsMax, where + ".options");
        // Runs even after too many options; a further failure does not replace the first.
        for (const json& option : *pOptions) {
            if (!option.is_string())
                pCheck->Fail(where + ".options holds something other than text");
        }
    }
    // The version must be present but may be null, unlike the fields in the loop below, which may
    // be left out altogether.
    pCheck->String(configuration, field::c_szComctl32, where, true);
    CheckEnvironment(pCheck, configuration, where);
    // Compared as an answer and shown beside the version: text or null where present.
    for (const char* pszKey : {field::c_szComctl32Path, field::c_szProblem}) {
        // String reports a missing field as a failure, so presence is asked first; this is what
        // makes the field optional.
        if (configuration.contains(pszKey))
            pCheck->String(configuration, pszKey, where, true);
    }
    const json* pSteps = pCheck->Array(configuration, field::c_szSteps, where);
    if (!pSteps || !CheckCount(pCheck, *pSteps, tour::c_cStepsMax, where + ".steps"))
        return;
    // Lives for one configuration: two configurations may, and for a comparison should, use the
    // same step keys, but within one a key may occur once.
    std::set<std::string> keys;
    for (size_t i = 0; i < pSteps->size() && !pCheck->Failed(); ++i) {
        const std::string whereStep = where + ".steps[" + std::to_string(i) + "]";
        CheckStep(pCheck, (*pSteps)[i], whereStep, nFormat);
        // insert gives false in second when the key was there already. The key is read without a
        // test, which is sound only after CheckStep has passed, hence the Failed test in front.
        if (!pCheck->Failed() && !keys.insert((*pSteps)[i][field::c_szKey].get<std::string>()).second)
            pCheck->Fail(whereStep + ".key " + Quoted((*pSteps)[i][field::c_szKey].get<std::string>()) +
                         " is not unique");
    }
}

// What format 2 adds to a file's name and size; a record of format 1 has none of it, so each
// is checked where it is present.
void CheckIdentity(CChecker* pCheck, const json& identity, const std::string& where)
{
    // Null is accepted for both, as FileIdentity writes null for a fact it could not read.
    for (const char* pszKey : {"sha256", "architecture"}) {
        if (identity.contains(pszKey))
            pCheck->String(identity, pszKey, where, true);
    }
}

// Empty when the record fits its format, else the first thing that does not.
std::string CheckRecord(const json& record, int nFormat)
{
    // Shared by all the checks below; the text it ends up with is the result.
    CChecker check;
    const json* pPlatform = check.Object(record, field::c_szPlatform, "");
    if (pPlatform) {
        check.String(*pPlatform, field::c_szWindows, field::c_szPlatform);
        check.String(*pPlatform, field::c_szWine, field::c_szPlatform, true);
    }
    if (const json* pProgram = check.Object(record, field::c_szProgram, "")) {
        check.String(*pProgram, field::c_szFile, field::c_szProgram);
        check.Count(*pProgram, "size", field::c_szProgram);
        CheckIdentity(&check, *pProgram, field::c_szProgram);
    }
    // A record without this object passes. Where it is present, its size may be null while the
    // program's size may not, and its version may be absent.
    if (record.contains(field::c_szTour)) {
        if (const json* pTour = check.Object(record, field::c_szTour, "")) {
            check.String(*pTour, field::c_szFile, field::c_szTour);
            check.Count(*pTour, "size", field::c_szTour, true);
            CheckIdentity(&check, *pTour, field::c_szTour);
            if (pTour->contains(field::c_szVersion))
                check.String(*pTour, field::c_szVersion, field::c_szTour);
        }
    }
    const json* pConfigurations = check.Array(record, field::c_szConfigurations, "");
    // Without a usable array there is nothing to walk, and the reason is already in check.
    if (!pConfigurations ||
        !CheckCount(&check, *pConfigurations, tour::c_cConfigurationsMax, field::c_szConfigurations))
        return check.What();
    // Configuration keys must differ within one record; RecordsFitTogether counts them again
    // across several.
    std::set<std::string> keys;
    for (size_t i = 0; i < pConfigurations->size() && !check.Failed(); ++i) {
        const std::string where = "configurations[" + std::to_string(i) + "]";
        CheckConfiguration(&check, (*pConfigurations)[i], where, nFormat);
        // As with step keys, the key is read only once the configuration has passed, since a
        // missing one could not be read this way.
        if (!check.Failed() && !keys.insert((*pConfigurations)[i][field::c_szKey].get<std::string>()).second)
            check.Fail(where + ".key " + Quoted((*pConfigurations)[i][field::c_szKey].get<std::string>()) +
                       " is not unique");
    }
    return check.What();
}

// The format field as a message shows it: a number or a short text as written, else its kind.
std::string FormatText(const json& format)
{
    // dump writes a number as 7 and a text with its quotes, "7", so the message shows which it
    // was. A longer text or an array is described by its type instead, which keeps the message
    // short.
    if (format.is_number() || (format.is_string() && format.get_ref<const std::string&>().size() <= 40))
        return format.dump();
    return std::string("of the kind ") + format.type_name();
}

}  // namespace

// Counts different keys over all the records, so shared ones count once: two records with the same
// 3 configurations make 3, not 6. at() throws on a missing field, so each record must have come
// through LoadRecord.
bool RecordsFitTogether(const std::vector<const json*>& records, std::wstring* pError)
{
    // Step keys are pooled across configurations. Sixteen configurations with the same 20 steps
    // make 20 keys; with 20 of their own each they would make 320, above the 256 allowed.
    std::set<std::string> configurations, steps;
    for (const json* pRecord : records) {
        for (const json& configuration : pRecord->at(field::c_szConfigurations)) {
            configurations.insert(configuration.at(field::c_szKey).get<std::string>());
            for (const json& step : configuration.at(field::c_szSteps))
                steps.insert(step.at(field::c_szKey).get<std::string>());
        }
    }
    // Returns false so that each limit can set the message and leave in one statement.
    const auto fail = [pError](size_t c, const wchar_t* pszWhat, size_t cMax) {
        *pError = L"the records hold " + std::to_wstring(c) + L" " + pszWhat +
                  L" between them; one comparison takes at most " + std::to_wstring(cMax);
        return false;
    };
    if (configurations.size() > tour::c_cConfigurationsTogetherMax)
        return fail(configurations.size(), L"configurations", tour::c_cConfigurationsTogetherMax);
    if (steps.size() > tour::c_cStepKeysTogetherMax)
        return fail(steps.size(), L"steps of different keys", tour::c_cStepKeysTogetherMax);
    return true;
}

std::wstring RecordFolder(const std::wstring& recordPath)
{
    const size_t iSlash = recordPath.find_last_of(L"\\/");
    return iSlash == std::wstring::npos ? L"." : recordPath.substr(0, iSlash);
}

std::wstring PicturePath(const std::wstring& folder, const std::string& file)
{
    std::wstring path = folder + L"\\" + Widen(file);
    // The folder's slashes are turned as well: C:/rec with pictures/a.png gives
    // C:\rec\pictures\a.png.
    for (wchar_t& ch : path) {
        if (ch == L'/')
            ch = L'\\';
    }
    return path;
}

std::wstring RecordFileOf(const std::wstring& fileOrFolder)
{
    std::wstring path = fileOrFolder;
    // A path that does not exist has no attributes and is returned as it is, so that ReadWholeFile
    // can say there is no such file.
    const DWORD dwAttributes = GetFileAttributesW(path.c_str());
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (!path.empty() && path.back() != L'\\' && path.back() != L'/')
            path += L"\\";
        path += L"record.json";
    }
    return path;
}

// *pRecord and *pRecordPath are set only on success; on failure just *pError changes, and its text
// starts with the path actually tried, including a record.json added for a folder.
bool LoadRecord(const std::wstring& argFileOrFolder, json* pRecord, std::wstring* pRecordPath, std::wstring* pError)
{
    const std::wstring path = RecordFileOf(argFileOrFolder);
    std::string bytes;
    std::wstring why;
    if (!ReadWholeFile(path, &bytes, &why)) {
        *pError = path + L": " + why;
        return false;
    }
    json record;
    std::string why8;
    // The bounds go in with the bytes, in the order nesting 16, text 4096, values 250000. The
    // reason comes back in UTF-8 and is widened for the message.
    if (!ParseBoundedJson(bytes, {tour::c_nNestingMax, tour::c_cbTextMax, tour::c_cValuesMax}, &record, &why8)) {
        *pError = path + L": " + Widen(why8);
        return false;
    }
    // Tested before record[...] below, which needs an object that has the field.
    if (!record.is_object() || !record.contains(field::c_szFormat)) {
        *pError = path + L": not a tour record (no format number)";
        return false;
    }
    const json& format = record[field::c_szFormat];
    // Compared as a JSON number before it becomes an int: 4294967299 is refused here, while
    // narrowed to 32 bits first it would pass as 3. A value such as 2.0 is refused because it is
    // not stored as an integer.
    if (!format.is_number_integer() || format < tour::c_nOldestRecordFormat || format > tour::c_nRecordFormat) {
        *pError = path + L": a record of format " + Widen(FormatText(format)) + L"; this program reads formats " +
                  std::to_wstring(tour::c_nOldestRecordFormat) + L" to " + std::to_wstring(tour::c_nRecordFormat);
        return false;
    }
    // From here on the format is 1, 2 or 3, so the conversion to int loses nothing; CheckStep uses
    // it to decide which picture parts are required.
    const std::string what = CheckRecord(record, format.get<int>());
    if (!what.empty()) {
        *pError = path + L": not a valid record: " + Widen(what);
        return false;
    }
    *pRecord = std::move(record);
    *pRecordPath = path;
    return true;
}
