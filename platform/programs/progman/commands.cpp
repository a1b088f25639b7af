// The syntax of an execute string:
//
//   string   := space* ( command space* )* NUL*
//   command  := '[' space* name space* ( '(' arglist ')' space* )? ']'
//   name     := letters
//   arglist  := space*  |  arg ( ',' arg )*
//   arg      := space* ( quoted | bare ) space*
//   quoted   := '"' ( any byte but '"' and NUL  |  '""' )* '"'     ("" stands for one ")
//   bare     := any bytes but , ( ) [ ] " and control characters, spaces inside kept
//   space    := ' ' | tab | CR | LF
//
// A double-byte (Big5) character is one character whatever its trail byte, so a name such as
// 也 (A4 5D, a trail byte of ']') never ends an argument or a command early. An empty
// argument means "not given". A string that does not follow this syntax is refused as a whole:
// none of its commands is run.
#include "commands.h"
#include "windows.h"

namespace progman {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

class Parser {
public:
    explicit Parser(const std::string& s) : s_(s) {
        // The client sends the string with its terminating zero (or several).
        end_ = s_.find('\0');
        if (end_ == std::string::npos) end_ = s_.size();
        for (size_t i = end_; i < s_.size(); ++i)
            if (s_[i] != '\0') end_ = std::string::npos;   // bytes after the end: malformed
    }

    bool parse(std::vector<Command>& out) {
        if (end_ == std::string::npos) return false;
        skipSpace();
        while (pos_ < end_) {
            Command c;
            if (!command(c)) return false;
            out.push_back(std::move(c));
            skipSpace();
        }
        return true;
    }

private:
    const std::string& s_;
    size_t pos_ = 0, end_ = 0;

    bool at(char c) const { return pos_ < end_ && s_[pos_] == c; }
    void skipSpace() {
        while (pos_ < end_ && isSpace(s_[pos_])) ++pos_;
    }

    bool command(Command& c) {
        if (!at('[')) return false;
        ++pos_;
        skipSpace();
        while (pos_ < end_ && isLetter(s_[pos_])) c.name += s_[pos_++];
        if (c.name.empty()) return false;
        skipSpace();
        if (at('(')) {
            ++pos_;
            if (!argList(c.args)) return false;
            if (!at(')')) return false;
            ++pos_;
            skipSpace();
        }
        if (!at(']')) return false;
        ++pos_;
        return true;
    }

    bool argList(std::vector<std::string>& args) {
        skipSpace();
        if (at(')')) return true;   // no arguments
        for (;;) {
            std::string a;
            if (!arg(a)) return false;
            args.push_back(std::move(a));
            if (!at(',')) return true;
            ++pos_;
        }
    }

    bool arg(std::string& a) {
        skipSpace();
        if (at('"')) {
            ++pos_;
            for (;;) {
                if (pos_ >= end_) return false;   // never closed
                char c = s_[pos_];
                if (c == '"') {
                    if (pos_ + 1 < end_ && s_[pos_ + 1] == '"') {
                        a += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (IsDBCSLeadByte((BYTE)c) && pos_ + 1 < end_) {
                    a += s_.substr(pos_, 2);
                    pos_ += 2;
                    continue;
                }
                a += c;
                ++pos_;
            }
            skipSpace();
            return at(',') || at(')');
        }
        size_t start = pos_;
        while (pos_ < end_) {
            unsigned char c = (unsigned char)s_[pos_];
            if (IsDBCSLeadByte(c)) {
                if (pos_ + 1 >= end_) return false;   // a lead byte without its trail
                pos_ += 2;
                continue;
            }
            if (c == ',' || c == '(' || c == ')' || c == '[' || c == ']' || c == '"') break;
            if (c < 0x20 && !isSpace((char)c)) return false;
            if ((c == '\r' || c == '\n')) {
                // Line ends only around an argument, not inside one.
                size_t k = pos_;
                while (k < end_ && isSpace(s_[k])) ++k;
                if (k < end_ && s_[k] != ',' && s_[k] != ')') return false;
            }
            ++pos_;
        }
        a = s_.substr(start, pos_ - start);
        while (!a.empty() && isSpace(a.back())) a.pop_back();
        return at(',') || at(')');
    }
};

}  // namespace

bool parseCommands(const std::string& text, std::vector<Command>& out) {
    std::vector<Command> commands;
    if (!Parser(text).parse(commands)) return false;
    out = std::move(commands);
    return true;
}

}  // namespace progman
