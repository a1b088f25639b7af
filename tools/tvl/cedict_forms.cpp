/*
 * Turns either form of CC-CEDICT into calls of one visitor, entry by entry. looksLikeCedictJson
 * peeks at the start of the text so that a caller can choose between the two readers; each reader
 * steps over a byte order mark, numbers its lines or entries from 1, and passes over malformed
 * ones after reporting them. The views given to the visitor point into the text or the parsed JSON
 * tree, and the gloss vector is reused for the next entry, so a visitor must copy what it keeps.
 */
#include "cedict_forms.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string_view::npos ? std::string_view() : s.substr(b, e - b + 1);
}

constexpr std::string_view kExport = "export default ";

// "Traditional Simplified [pinyin] /gloss/gloss/": false for a line not of that form.
bool parseLine(std::string_view line, std::string_view& traditional,
               std::vector<std::string_view>& glosses) {
    size_t space = line.find(' ');
    if (space == 0 || space == std::string_view::npos) return false;
    // The search starts at the first space itself to catch a missing simplified form: in "A [b]
    // /c/" both positions are 1, and the line is refused.
    size_t open = line.find(" [", space);
    if (open == std::string_view::npos || open == space) return false;
    size_t close = line.find(']', open);
    if (close == std::string_view::npos) return false;
    std::string_view body = trim(line.substr(close + 1));
    // The size test refuses a lone "/", which would pass as both first and last character, and
    // keeps size() - 2 below from wrapping round.
    if (body.size() < 2 || body.front() != '/' || body.back() != '/') return false;
    traditional = line.substr(0, space);
    glosses.clear();
    body = body.substr(1, body.size() - 2);
    // "/a//b/" is now "a//b": starts 0, 2 and 3 give "a", "" and "b", and the empty one is
    // dropped. The last piece sets start to size + 1, which ends the loop.
    for (size_t start = 0; start <= body.size();) {
        size_t slash = body.find('/', start);
        if (slash == std::string_view::npos) slash = body.size();
        std::string_view gloss = trim(body.substr(start, slash - start));
        if (!gloss.empty()) glosses.push_back(gloss);
        start = slash + 1;
    }
    return !glosses.empty();
}

}  // namespace

bool looksLikeCedictJson(std::string_view text) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    start = text.find_first_not_of(" \t\r\n", start);
    if (start == std::string_view::npos) return false;
    return text[start] == '{' || text.substr(start, kExport.size()) == kExport;
}

bool readCedictText(std::string_view text, const std::string& where, const CedictVisitor& visit,
                    size_t& malformed, std::string& why) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
    std::string_view traditional;
    std::vector<std::string_view> glosses;
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        number++;
        // The blank test comes first, so line[0] exists. Lines skipped here have still been
        // counted, which keeps number equal to the line's place in the file.
        if (trim(line).empty() || line[0] == '#') continue;
        if (!parseLine(trim(line), traditional, glosses)) {
            fprintf(stderr, "tvl: %s line %zu: not in CC-CEDICT's format\n", where.c_str(), number);
            malformed++;
            continue;
        }
        visit(number, traditional, glosses);
    }
    return true;
}

bool readCedictJson(std::string_view text, const std::string& where, const CedictVisitor& visit,
                    size_t& malformed, std::string& why) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    start = text.find_first_not_of(" \t\r\n", start);
    if (start != std::string_view::npos && text.substr(start, kExport.size()) == kExport)
        start += kExport.size();
    // Blank text leaves start at npos; min turns that into the full size, so nothing remains and
    // the parse below fails.
    text.remove_prefix(std::min(start, text.size()));
    // A module may end its statement with a semicolon.
    size_t last = text.find_last_not_of(" \t\r\n");
    if (last != std::string_view::npos && text[last] == ';') text = text.substr(0, last);

    // The last argument turns exceptions off: bad JSON gives a discarded value, which is tested
    // first below.
    nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("all") ||
        !root["all"].is_array()) {
        why = where + ": not CC-CEDICT's JSON form (an object with an array \"all\")";
        return false;
    }
    std::vector<std::string_view> glosses;
    size_t number = 0;
    for (const nlohmann::json& entry : root["all"]) {
        number++;
        glosses.clear();
        bool ok = entry.is_array() && entry.size() >= 4 && entry[0].is_string();
        if (ok) {
            const nlohmann::json& senses = entry[3];
            if (senses.is_string()) {
                glosses.push_back(trim(senses.get_ref<const std::string&>()));
            } else if (senses.is_array()) {
                for (const nlohmann::json& sense : senses) {
                    // One sense that is not a string spoils the whole entry, even if the others
                    // are good.
                    if (!sense.is_string()) ok = false;
                    else glosses.push_back(trim(sense.get_ref<const std::string&>()));
                }
            } else {
                ok = false;
            }
        }
        // An entry left with no glosses is still visited, unlike in the text form, where parseLine
        // refuses it.
        std::erase_if(glosses, [](std::string_view g) { return g.empty(); });
        std::string_view traditional = ok ? trim(entry[0].get_ref<const std::string&>()) : "";
        if (!ok || traditional.empty()) {
            fprintf(stderr, "tvl: %s entry %zu: not in CC-CEDICT's format\n", where.c_str(),
                    number);
            malformed++;
            continue;
        }
        visit(number, traditional, glosses);
    }
    return true;
}
