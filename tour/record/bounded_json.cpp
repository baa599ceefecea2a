#include "tour/record/bounded_json.h"

#include <new>
#include <vector>

namespace {

using nlohmann::json;

// Builds the value as the library's own reader does, from its SAX events, refusing what
// passes a bound. The library's callback parser would do as much, but it searches the whole
// enclosing array each time an object in it ends, which makes a long array quadratic.
class CBoundedBuilder {
public:
    explicit CBoundedBuilder(const JsonBounds& bounds) : m_bounds(bounds) {}

    json& Value() { return m_value; }
    const std::string& Why() const { return m_why; }

    bool null() { return Add(nullptr) != nullptr; }
    bool boolean(bool f) { return Add(f) != nullptr; }
    bool number_integer(json::number_integer_t n) { return Add(n) != nullptr; }
    bool number_unsigned(json::number_unsigned_t n) { return Add(n) != nullptr; }
    bool number_float(json::number_float_t d, const json::string_t&) { return Add(d) != nullptr; }
    bool string(json::string_t& text) { return FitsText(text) && Add(std::move(text)) != nullptr; }
    bool binary(json::binary_t&) { return Refuse("not valid JSON"); }
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(json::string_t& name)
    {
        if (!FitsText(name))
            return false;
        m_pMember = &(*m_open.back())[name];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t ibPosition, const std::string&, const nlohmann::detail::exception& e)
    {
        // 406: a number too large for a double; the token itself is not repeated.
        return Refuse(e.id == 406 ? "not valid JSON (a number out of range)"
                                  : "not valid JSON (byte " + std::to_string(ibPosition) + ")");
    }

private:
    bool Refuse(const std::string& why)
    {
        if (m_why.empty())
            m_why = why;
        return false;
    }
    bool FitsText(const std::string& text)
    {
        return text.size() <= m_bounds.cbTextMax ||
               Refuse("holds a text of " + std::to_string(text.size()) + " bytes; at most " +
                      std::to_string(m_bounds.cbTextMax));
    }
    // Places a value where the parser is: the whole value, the next array entry or the member
    // whose key came last.
    json* Add(json value)
    {
        if (++m_cValues > m_bounds.cValuesMax) {
            Refuse("holds more than " + std::to_string(m_bounds.cValuesMax) + " values");
            return nullptr;
        }
        if (m_open.empty()) {
            m_value = std::move(value);
            return &m_value;
        }
        json& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *m_pMember = std::move(value);
        return m_pMember;
    }
    bool Open(json container)
    {
        if (static_cast<int>(m_open.size()) >= m_bounds.nNestingMax)
            return Refuse("nested deeper than " + std::to_string(m_bounds.nNestingMax) + " levels");
        json* pContainer = Add(std::move(container));
        if (!pContainer)
            return false;
        m_open.push_back(pContainer);
        return true;
    }
    bool Close()
    {
        m_open.pop_back();
        return true;
    }

    const JsonBounds m_bounds;
    size_t m_cValues = 0;
    json m_value;
    std::vector<json*> m_open;  // the objects and arrays not yet closed, outermost first
    json* m_pMember = nullptr;
    std::string m_why;
};

}  // namespace

bool ParseBoundedJson(const std::string& bytes, const JsonBounds& bounds, json* pValue, std::string* pWhy)
{
    // The library's reader takes a NUL byte for the end of the input and would accept whatever
    // follows it; a NUL is nowhere valid in JSON, not even inside a string.
    const size_t ibNul = bytes.find('\0');
    if (ibNul != std::string::npos) {
        *pWhy = "not valid JSON (byte " + std::to_string(ibNul) + ")";
        return false;
    }
    try {
        CBoundedBuilder builder(bounds);
        if (!json::sax_parse(bytes, &builder)) {
            *pWhy = builder.Why().empty() ? "not valid JSON" : builder.Why();
            return false;
        }
        *pValue = std::move(builder.Value());
        return true;
    } catch (const std::bad_alloc&) {
        *pWhy = "too large to read";
    } catch (const json::exception&) {
        *pWhy = "not valid JSON";
    }
    return false;
}
