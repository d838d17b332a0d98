#include "club/FormBody.h"

#include <algorithm>

#include "storage/Cp1251.h"

namespace korvel {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscape(std::string& out, unsigned char byte) {
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string EscapeRaw(std::string_view utf8) {
    std::string out;
    for (char ch : Utf8ToCp1251(utf8)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte == '%' || byte == '&' || byte == '=' || byte == '+' || IsControl(byte)) {
            AppendEscape(out, byte);
        } else {
            out += ch;
        }
    }
    return out;
}

std::string EscapeEncoded(std::string_view utf8) {
    std::string out;
    for (char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (IsUnreserved(byte)) {
            out += ch;
        } else {
            AppendEscape(out, byte);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bytes of one name or value with its escapes undone; "+" is a space in style E only.
Result<std::string> Unescape(std::string_view text, WireStyle style) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsControl(static_cast<unsigned char>(c))) return Result<std::string>::Fail("a control character");
        if (c == '%') {
            const int hi = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return Result<std::string>::Fail("a bare \"%\"");
            const auto byte = static_cast<unsigned char>(hi * 16 + lo);
            if (IsControl(byte)) return Result<std::string>::Fail("a control character");
            out += static_cast<char>(byte);
            i += 2;
        } else if (c == '+' && style == WireStyle::Encoded) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return Result<std::string>::Ok(std::move(out));
}

struct RawPair {
    std::string_view name;
    std::string_view value;
};

Result<std::vector<RawPair>> SplitPairs(std::string_view body) {
    using R = Result<std::vector<RawPair>>;
    std::vector<RawPair> pairs;
    if (body.empty()) return R::Ok(pairs);
    // One bare "&" may close the body.
    if (body.back() == '&') body.remove_suffix(1);
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return R::Fail("a field without \"=\"");
        if (eq == 0) return R::Fail("a field without a name");
        pairs.push_back({pair.substr(0, eq), pair.substr(eq + 1)});
        if (end == body.size()) break;
        start = end + 1;
    }
    return R::Ok(std::move(pairs));
}

Result<std::string> DecodeText(std::string_view text, WireStyle style, std::string_view what) {
    auto bytes = Unescape(text, style);
    if (!bytes) return Result<std::string>::Fail(bytes.error() + " in " + std::string(what));
    if (style == WireStyle::Raw) return Result<std::string>::Ok(Cp1251ToUtf8(*bytes));
    if (!Utf8CodePoints(*bytes)) return Result<std::string>::Fail("malformed UTF-8 in " + std::string(what));
    return bytes;
}

}  // namespace

std::string EncodeFormBody(WireStyle style, const FormFields& fields) {
    std::string body;
    for (const auto& field : fields) {
        if (!body.empty()) body += '&';
        if (style == WireStyle::Encoded) {
            body += EscapeEncoded(field.name) + '=' + EscapeEncoded(field.value);
        } else {
            body += EscapeRaw(field.name) + '=' + EscapeRaw(field.value);
        }
    }
    return body;
}

Result<std::string> BuildRequestBody(const RequestLayout& layout, const std::vector<std::string>& values) {
    using R = Result<std::string>;
    if (layout.style != WireStyle::Raw && layout.style != WireStyle::Encoded) {
        return R::Fail(std::string(layout.name) + " is not sent as a form");
    }
    if (values.size() != layout.fields.size()) {
        return R::Fail(std::string(layout.name) + " takes " + std::to_string(layout.fields.size()) + " values, not " +
                       std::to_string(values.size()));
    }
    FormFields fields;
    for (std::size_t i = 0; i < values.size(); ++i) fields.push_back({layout.fields[i], values[i]});
    std::string body = EncodeFormBody(layout.style, fields);
    if (layout.trailingStar) body += '*';
    if (layout.closingAmpersand) body += '&';
    return R::Ok(std::move(body));
}

Result<FormFields> DecodeFormBody(std::string_view body, WireStyle style) {
    using R = Result<FormFields>;
    if (style != WireStyle::Raw && style != WireStyle::Encoded) return R::Fail("not a form style");
    auto pairs = SplitPairs(body);
    if (!pairs) return R::Fail(pairs.error());
    FormFields fields;
    for (const auto& pair : *pairs) {
        auto name = DecodeText(pair.name, style, "a name");
        if (!name) return R::Fail(name.error());
        auto value = DecodeText(pair.value, style, "the value of \"" + *name + "\"");
        if (!value) return R::Fail(value.error());
        for (const auto& seen : fields) {
            if (seen.name == *name) return R::Fail("the field \"" + *name + "\" repeats");
        }
        fields.push_back({std::move(*name), std::move(*value)});
    }
    return R::Ok(std::move(fields));
}

Result<std::vector<std::string>> FormFieldNames(std::string_view body) {
    using R = Result<std::vector<std::string>>;
    auto pairs = SplitPairs(body);
    if (!pairs) return R::Fail(pairs.error());
    std::vector<std::string> names;
    for (const auto& pair : *pairs) {
        // Names are ASCII in both styles; decoding them as style E checks their escapes too.
        auto name = DecodeText(pair.name, WireStyle::Encoded, "a name");
        if (!name) return R::Fail(name.error());
        names.push_back(std::move(*name));
    }
    return R::Ok(std::move(names));
}

const std::string& DecodedRequest::value(std::string_view name) const {
    static const std::string kNone;
    for (const auto& field : fields) {
        if (field.name == name) return field.value;
    }
    return kNone;
}

Result<DecodedRequest> DecodeRequest(const RequestCatalogue& catalogue, ClubScript script, std::string_view body) {
    using R = Result<DecodedRequest>;
    auto names = FormFieldNames(body);
    if (!names) return R::Fail(names.error());
    const RequestLayout* layout = catalogue.find(script, *names);
    if (layout == nullptr)
        return R::Fail("no request of the " + std::string(ScriptName(script)) + " script has these fields");
    auto fields = DecodeFormBody(body, layout->style);
    if (!fields) return R::Fail(fields.error());
    DecodedRequest request;
    request.layout = layout;
    request.fields = std::move(*fields);
    if (layout->trailingStar && !request.fields.empty() && !request.fields.back().value.empty() &&
        request.fields.back().value.back() == '*') {
        request.fields.back().value.pop_back();
    }
    return R::Ok(std::move(request));
}

}  // namespace korvel
