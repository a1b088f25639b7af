// A small reader of the window tree that the automation's dump step writes (JSON).
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvjson {

// Turns JSON text into a tree of Value nodes in a single recursive pass and lets tests look fields
// up by name. A node holds its content in the field that matches its kind, and the others keep
// their defaults. Parsing starts at the free function parse, which runs a Reader whose one
// position moves forward through the text. Malformed text ends in an exception, so no partial tree
// is returned.
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    // A linear search in file order, so with a duplicate key the first one wins. The pointer is
    // into this node and lasts only as long as the tree does.
    const Value* find(const std::string& key) const {
        for (const auto& [k, v] : members)
            if (k == key) return &v;
        return nullptr;
    }
    // For members that must be present: a missing one throws with its name, where find gives null.
    const Value& operator[](const std::string& key) const {
        if (const Value* v = find(key)) return *v;
        throw std::runtime_error("no member " + key);
    }
    const Value& operator[](size_t i) const { return items.at(i); }
    // Cuts towards zero (2.7 gives 2) and does not check the kind; a node that is not a number
    // gives 0.
    int integer() const { return (int)number; }
};

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}
    Value parse() {
        Value v = value();
        space();
        if (i_ != s_.size()) fail("trailing text");
        return v;
    }

private:
    // Held by reference, so the text must outlive the Reader.
    const std::string& s_;
    size_t i_ = 0;

    [[noreturn]] void fail(const char* what) {
        throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(i_));
    }
    void space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t')) i_++;
    }
    // Skips white space first and moves past c only on a match, so callers can test for an
    // optional token.
    bool eat(char c) {
        space();
        if (i_ < s_.size() && s_[i_] == c) {
            i_++;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!eat(c)) fail("unexpected character");
    }
    // Writes one to three bytes by the size of the code: U+8336 becomes E8 8C B6.
    static void utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += (char)cp;
        } else if (cp < 0x800) {
            out += (char)(0xC0 | (cp >> 6));
            out += (char)(0x80 | (cp & 0x3F));
        } else {
            out += (char)(0xE0 | (cp >> 12));
            out += (char)(0x80 | ((cp >> 6) & 0x3F));
            out += (char)(0x80 | (cp & 0x3F));
        }
    }
    std::string string() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) fail("bad escape");
            char e = s_[i_++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                if (i_ + 4 > s_.size()) fail("bad \\u");
                utf8(out, (unsigned)std::stoul(s_.substr(i_, 4), nullptr, 16));
                i_ += 4;
                break;
            }
            // Covers the quote, backslash and slash, which stand for themselves.
            default: out += e;
            }
        }
        // Also catches a string that runs to the end of the text without its closing quote.
        expect('"');
        return out;
    }
    Value value() {
        space();
        if (i_ >= s_.size()) fail("end of text");
        Value v;
        char c = s_[i_];
        if (c == '{') {
            i_++;
            v.kind = Value::Object;
            // The loop below needs at least one member, so the empty object is taken here.
            if (eat('}')) return v;
            do {
                space();
                std::string key = string();
                expect(':');
                v.members.emplace_back(key, value());
            } while (eat(','));
            expect('}');
        } else if (c == '[') {
            i_++;
            v.kind = Value::Array;
            if (eat(']')) return v;
            do v.items.push_back(value());
            while (eat(','));
            expect(']');
        } else if (c == '"') {
            v.kind = Value::String;
            v.text = string();
        } else if (s_.compare(i_, 4, "true") == 0) {
            v.kind = Value::Bool;
            v.boolean = true;
            i_ += 4;
        } else if (s_.compare(i_, 5, "false") == 0) {
            v.kind = Value::Bool;
            i_ += 5;
        } else if (s_.compare(i_, 4, "null") == 0) {
            i_ += 4;
        } else {
            size_t used = 0;
            v.kind = Value::Number;
            // The slice keeps each number from copying the whole rest of the text; used then tells
            // how far to move on.
            v.number = std::stod(s_.substr(i_, 40), &used);
            if (!used) fail("bad number");
            i_ += used;
        }
        return v;
    }
};

inline Value parse(const std::string& text) { return Reader(text).parse(); }

}  // namespace tvjson
