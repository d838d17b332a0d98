#pragma once
// The bodies of the club requests: name=value pairs joined by "&", sent with the content type
// "application/x-www-form-urlencoded", in one of two styles.
//
// Style R (raw form): Windows-1251 bytes. Names and values go in as they are, except that a value's
// "%", "&", "=" and "+" and its control characters (bytes below 0x20 and 0x7F) are written as "%XX"
// (upper-case hex): a value holding "&" or "=" would otherwise split into fields of its own, and a form
// decoder would read "+" as a space and "%" as the start of an escape. Every other byte, spaces and
// Cyrillic letters included, is sent as it is.
//
// Style E (encoded form): the pairs percent-encoded as UTF-8. The unreserved characters A-Z a-z 0-9
// "-" "." "_" "~" go as they are; every other byte of the UTF-8 text, the space included, is "%XX".
// A decoder also reads "+" as a space in this style, as form decoders do.
//
// Some requests add to the last value a "*" (it closes a list record on the server) or end the body with a
// bare "&"; the catalogue says which (ClubRequests.h). Decoding accepts both.
//
// In memory every name and value is UTF-8 text.

#include <string>
#include <string_view>
#include <vector>

#include "club/ClubRequests.h"
#include "storage/Result.h"

namespace korvel {

struct FormField {
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};
using FormFields = std::vector<FormField>;

// The body of the fields in one form style (Raw or Encoded). In style R a character that Windows-1251
// lacks becomes "?".
std::string EncodeFormBody(WireStyle style, const FormFields& fields);

// The body of one request of the catalogue: `values` in the order of its fields, the trailing "*" or the
// bare "&" added where the request sends them. Fails when the number of values is not the number of
// fields, or the request is not sent as a form.
Result<std::string> BuildRequestBody(const RequestLayout& layout, const std::vector<std::string>& values);

// The pairs of a body in one form style, in the order sent, values as UTF-8. Refused with a reason: a
// "%" not followed by two hex digits, a pair without "=", an empty name, a name that repeats, a raw or
// escaped control character, malformed UTF-8 in style E. One bare "&" at the end of the body is
// accepted; an empty body has no fields.
Result<FormFields> DecodeFormBody(std::string_view body, WireStyle style);

// The field names of a body in the order sent, without decoding the values (names are plain ASCII in
// both styles). Nothing on the same malformations as DecodeFormBody would find in the names.
Result<std::vector<std::string>> FormFieldNames(std::string_view body);

struct DecodedRequest {
    const RequestLayout* layout = nullptr;
    FormFields fields;  // in the order sent; the trailing "*" of the last value removed where the request sends it
    // The value of a field by name; empty when the request has no such field.
    const std::string& value(std::string_view name) const;
};

// Recognises a body posted to a script by the set of its field names and decodes it in that request's
// style. Refused when the body is malformed or no request of that script has exactly these fields.
Result<DecodedRequest> DecodeRequest(const RequestCatalogue& catalogue, ClubScript script, std::string_view body);

}  // namespace korvel
