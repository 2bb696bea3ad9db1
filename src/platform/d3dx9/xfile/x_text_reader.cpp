/*
 * Parses the text form of a .X file into a tree of XObject values by recursive descent over the
 * caller's buffer. next() cuts the buffer into tokens and leaves a word or string in text_; read()
 * takes the top level, and read_object() takes the members between one pair of braces, coming back
 * to itself through read_value_or_object() for nested objects. Templates are skipped, so the shape
 * of a word alone decides whether it is a number or opens an object. Position, line count and
 * text_ are shared by these steps, so text_ must be used before the next token replaces it. A
 * failure returns false up through the whole recursion.
 */
#include <charconv>
#include <string_view>

#include "platform/d3dx9/xfile/x_readers.h"

namespace xfile {

namespace {

// End is the end of the buffer between tokens; Bad is a string or GUID that the buffer ends
// inside.
enum class Token { End, Word, String, OpenBrace, CloseBrace, Bad };

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Characters that end a word. Separators between values carry no meaning once the members are
// read in order, so they are skipped like spaces.
bool EndsWord(char c) {
    // Braces and quotes end a word without a space before them, so "Mesh{" gives the word Mesh and
    // then an opening brace.
    return IsSpace(c) || c == '{' || c == '}' || c == ';' || c == ',' || c == '"' || c == '<' || c == '[' ||
           c == ']' || c == '(' || c == ')';
}

class TextReader {
public:
    TextReader(const char* begin, const char* end) : p_(begin), end_(end) {}

    bool read(XDocument& document, std::string& error) {
        while (true) {
            Token token = next();
            if (token == Token::End) return true;
            if (token != Token::Word) return fail(error, "unexpected token at the top level");
            if (text_ == "template") {
                if (!skip_template()) return fail(error, "unterminated template");
                continue;
            }
            // The object joins the document only once it is complete; after a failure the document
            // still holds the objects finished before it.
            auto object = std::make_unique<XObject>();
            if (!read_object(*object, 0, error)) return false;
            document.objects.push_back(std::move(object));
        }
    }

private:
    // Keeps the first message when error already holds one, and returns false so that callers can
    // return the call itself.
    bool fail(std::string& error, const char* what) {
        if (error.empty()) error = std::string(what) + " (line " + std::to_string(line_) + ")";
        return false;
    }

    // Skips spaces, separators, GUIDs and comments; then reads one token into text_.
    Token next() {
        while (p_ < end_) {
            char c = *p_;
            // Tested before IsSpace, which also accepts a newline but would not count the line. A
            // comment stops in front of its newline for the same reason.
            if (c == '\n') {
                ++line_;
                ++p_;
            } else if (IsSpace(c) || c == ',' || c == ';' || c == '[' || c == ']' || c == '(' || c == ')') {
                ++p_;
            } else if (c == '#' || (c == '/' && p_ + 1 < end_ && p_[1] == '/')) {
                while (p_ < end_ && *p_ != '\n') ++p_;
            } else if (c == '<') {
                while (p_ < end_ && *p_ != '>') ++p_;
                if (p_ == end_) return Token::Bad;
                ++p_;
            } else {
                break;
            }
        }
        if (p_ == end_) return Token::End;
        const char c = *p_;
        if (c == '{') {
            ++p_;
            return Token::OpenBrace;
        }
        if (c == '}') {
            ++p_;
            return Token::CloseBrace;
        }
        if (c == '"') {
            // The view leaves out both quotes. There are no escapes: a backslash is kept as it
            // stands, and the next quote ends the string.
            const char* start = ++p_;
            while (p_ < end_ && *p_ != '"') {
                if (*p_ == '\n') ++line_;
                ++p_;
            }
            if (p_ == end_) return Token::Bad;
            text_ = std::string_view(start, static_cast<size_t>(p_ - start));
            ++p_;
            return Token::String;
        }
        // Every character that ends a word was handled above, so a word has at least one character
        // and the position advances. A new terminator in EndsWord needs a case above too, or
        // next() would return empty words forever.
        const char* start = p_;
        while (p_ < end_ && !EndsWord(*p_)) ++p_;
        text_ = std::string_view(start, static_cast<size_t>(p_ - start));
        return Token::Word;
    }

    // The kind of the next token, without taking it.
    Token peek() {
        // text_ is restored as well because read_object() takes its type from it after the look
        // ahead.
        const char* saved = p_;
        int saved_line = line_;
        std::string_view saved_text = text_;
        Token token = next();
        p_ = saved;
        line_ = saved_line;
        text_ = saved_text;
        return token;
    }

    // Counts braces from the opening one until they balance; the contents are tokenized, so a
    // brace inside a comment or string does not count.
    bool skip_template() {
        if (next() != Token::Word || next() != Token::OpenBrace) return false;
        int depth = 1;
        while (depth > 0) {
            Token token = next();
            if (token == Token::End || token == Token::Bad) return false;
            if (token == Token::OpenBrace) ++depth;
            if (token == Token::CloseBrace) --depth;
        }
        return true;
    }

    // After the type word: an optional name, the opening brace, the members and the end.
    bool read_object(XObject& object, int depth, std::string& error) {
        // A top-level object has depth 0 and each nesting adds 1, so depth 200 is still read and
        // 201 is refused.
        if (depth > kMaxDepth) return fail(error, "objects nested too deep");
        // Must come before next(), which overwrites text_ with the name if there is one.
        object.type = std::string(text_);
        Token token = next();
        if (token == Token::Word) {
            object.name = std::string(text_);
            token = next();
        }
        if (token != Token::OpenBrace) return fail(error, "a data object without its opening brace");
        while (true) {
            token = next();
            switch (token) {
                case Token::CloseBrace:
                    return true;
                case Token::End:
                case Token::Bad:
                    return fail(error, "a data object without its closing brace");
                case Token::String:
                    object.strings.emplace_back(text_);
                    break;
                // A brace with no type word before it opens a reference, as in "{ Name }".
                case Token::OpenBrace:
                    if (!read_reference(object, error)) return false;
                    break;
                case Token::Word:
                    if (!read_value_or_object(object, depth, error)) return false;
                    break;
            }
        }
    }

    bool read_reference(XObject& object, std::string& error) {
        auto reference = std::make_unique<XObject>();
        Token token = next();
        if (token == Token::Word) {
            reference->reference = std::string(text_);
            token = next();
        }
        if (token != Token::CloseBrace) return fail(error, "a reference without its closing brace");
        // A reference by GUID alone names nothing we can find: it is dropped.
        if (!reference->reference.empty()) object.children.push_back(std::move(reference));
        return true;
    }

    // A word that reads as a number is a value; any other word opens a nested object.
    bool read_value_or_object(XObject& object, int depth, std::string& error) {
        const std::string_view word = text_;
        double value = 0;
        const char* first = word.data();
        const char* last = first + word.size();
        // from_chars does not accept a leading plus sign.
        if (first < last && *first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // The whole word must be used up: "3D" parses as 3 but stops at the D, so it is not a
        // value.
        if (ec == std::errc() && ptr == last) {
            object.numbers.push_back(value);
            return true;
        }
        // An object's type is followed by its brace or its name. Anything else is reported here as
        // a bad value rather than as a missing brace.
        const Token following = peek();
        if (following != Token::OpenBrace && following != Token::Word) {
            return fail(error, "a value that is not a number");
        }
        auto child = std::make_unique<XObject>();
        if (!read_object(*child, depth + 1, error)) return false;
        object.children.push_back(std::move(child));
        return true;
    }

    const char* p_;
    const char* end_;
    int line_ = 1;
    // Points into the caller's buffer and is changed only by words and strings; braces leave it
    // alone.
    std::string_view text_;
};

}  // namespace

// The document receives copies of the text, so the buffer is needed only during this call.
bool ReadTextObjects(const char* begin, const char* end, XDocument& document, std::string& error) {
    return TextReader(begin, end).read(document, error);
}

}  // namespace xfile
