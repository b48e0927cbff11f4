// rc - the resource compiler: reads a resource source (dialog templates and bitmaps) and
// writes a C++ source that defines a function returning the module's named resources, in
// the platform's binary layouts: dialog templates as DLGTEMPLATE and DLGITEMTEMPLATE, bitmaps
// from text pictures as device-independent bitmaps of 8 bits per pixel.
//
// usage: rc <file.rc> <qualified function name> <output.cpp> [<depfile>]
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "w16.h"

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, int line, const std::string& what) {
    throw Failure(where + ":" + std::to_string(line) + ": " + what);
}

// ---- styles ------------------------------------------------------------------------------
const std::map<std::string, uint32_t>& styleNames() {
#define NAME(n) {#n, uint32_t(n)}
    static const std::map<std::string, uint32_t> names = {
        NAME(WS_OVERLAPPED), NAME(WS_POPUP), NAME(WS_CHILD), NAME(WS_VISIBLE), NAME(WS_DISABLED),
        NAME(WS_CLIPSIBLINGS), NAME(WS_CAPTION), NAME(WS_BORDER), NAME(WS_DLGFRAME), NAME(WS_VSCROLL),
        NAME(WS_HSCROLL), NAME(WS_SYSMENU), NAME(WS_THICKFRAME), NAME(WS_GROUP), NAME(WS_TABSTOP),
        NAME(DS_SETFONT), NAME(DS_MODALFRAME), NAME(ES_LEFT), NAME(ES_CENTER), NAME(ES_RIGHT),
        NAME(ES_MULTILINE), NAME(ES_AUTOVSCROLL), NAME(ES_AUTOHSCROLL), NAME(ES_NOHIDESEL), NAME(ES_READONLY),
        NAME(ES_WANTRETURN), NAME(LBS_NOTIFY), NAME(LBS_SORT), NAME(LBS_OWNERDRAWFIXED), NAME(LBS_HASSTRINGS),
        NAME(LBS_NOINTEGRALHEIGHT), NAME(BS_PUSHBUTTON), NAME(BS_DEFPUSHBUTTON), NAME(BS_CHECKBOX),
        NAME(BS_AUTOCHECKBOX), NAME(BS_RADIOBUTTON), NAME(BS_GROUPBOX), NAME(BS_AUTORADIOBUTTON),
        NAME(BS_OWNERDRAW), NAME(SS_LEFT), NAME(SS_CENTER), NAME(SS_RIGHT), NAME(SS_NOPREFIX),
        NAME(CBS_DROPDOWNLIST), NAME(CBS_SORT), NAME(CBS_HASSTRINGS)};
#undef NAME
    return names;
}

// ---- the source's tokens -------------------------------------------------------------------
enum class Kind { Name, Number, Text, Comma, Bar, End };
struct Token {
    Kind kind = Kind::End;
    std::string text;
    long value = 0;
    int line = 0;
};

class Lexer {
public:
    Lexer(std::string source, std::string file) : s_(std::move(source)), file_(std::move(file)) { advance(); }
    const Token& peek() const { return token_; }
    Token take() {
        Token t = token_;
        advance();
        return t;
    }
    const std::string& file() const { return file_; }

private:
    void skipSpaceAndComments() {
        while (pos_ < s_.size()) {
            if (s_[pos_] == '\n') ++line_;
            if (std::isspace(uint8_t(s_[pos_]))) {
                ++pos_;
            } else if (s_.compare(pos_, 2, "//") == 0) {
                while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }
    void advance() {
        skipSpaceAndComments();
        token_ = Token{};
        token_.line = line_;
        if (pos_ >= s_.size()) return;
        char c = s_[pos_];
        if (c == ',' || c == '|') {
            token_.kind = c == ',' ? Kind::Comma : Kind::Bar;
            ++pos_;
        } else if (c == '"') {
            token_.kind = Kind::Text;
            token_.text = readText();
        } else if (std::isdigit(uint8_t(c)) || c == '-') {
            token_.kind = Kind::Number;
            size_t start = pos_++;
            while (pos_ < s_.size() && std::isalnum(uint8_t(s_[pos_]))) ++pos_;
            std::string digits = s_.substr(start, pos_ - start);
            char* end = nullptr;
            token_.value = std::strtol(digits.c_str(), &end, 0);
            if (end == nullptr || *end != 0) fail(file_, line_, "bad number \"" + digits + "\"");
        } else if (std::isalpha(uint8_t(c)) || c == '_') {
            token_.kind = Kind::Name;
            size_t start = pos_;
            while (pos_ < s_.size() && (std::isalnum(uint8_t(s_[pos_])) || s_[pos_] == '_')) ++pos_;
            token_.text = s_.substr(start, pos_ - start);
        } else {
            fail(file_, line_, std::string("unexpected character '") + c + "'");
        }
    }
    std::string readText() {
        std::string out;
        ++pos_;
        while (true) {
            if (pos_ >= s_.size() || s_[pos_] == '\n') fail(file_, line_, "text without its closing quote");
            char c = s_[pos_++];
            if (c == '"') {
                if (pos_ < s_.size() && s_[pos_] == '"') {
                    out += '"';
                    ++pos_;
                    continue;
                }
                return out;
            }
            if (c == '\\' && pos_ < s_.size()) {
                char e = s_[pos_++];
                if (e == 't') out += '\t';
                else if (e == 'n') out += '\n';
                else if (e == '\\') out += '\\';
                else fail(file_, line_, std::string("unknown escape \\") + e);
                continue;
            }
            out += c;
        }
    }
    std::string s_;
    std::string file_;
    size_t pos_ = 0;
    int line_ = 1;
    Token token_;
};

// ---- the output bytes ------------------------------------------------------------------------
struct Bytes {
    std::vector<uint8_t> data;
    void u8(uint32_t v) { data.push_back(uint8_t(v)); }
    void u16(uint32_t v) { u8(v), u8(v >> 8); }
    void u32(uint32_t v) { u16(v), u16(v >> 16); }
    void text(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        u8(0);
    }
};

struct Resource {
    uint16_t type;
    std::string name;
    Bytes bytes;
};

class Compiler {
public:
    Compiler(Lexer& lexer, std::string directory) : lex_(lexer), directory_(std::move(directory)) {}
    std::vector<Resource> resources;
    std::vector<std::string> inputs;

    void compile() {
        while (lex_.peek().kind != Kind::End) {
            Token name = expect(Kind::Name, "a resource name");
            std::string what = expect(Kind::Name, "DIALOG or BITMAP").text;
            if (what == "DIALOG") {
                dialog(upper(name.text));
            } else if (what == "BITMAP") {
                bitmap(upper(name.text), expect(Kind::Text, "the picture's file name").text, name.line);
            } else {
                fail(lex_.file(), name.line, "unknown resource kind " + what);
            }
        }
    }

private:
    static std::string upper(std::string s) {
        for (char& c : s) c = char(std::toupper(uint8_t(c)));
        return s;
    }
    Token expect(Kind kind, const char* what) {
        if (lex_.peek().kind != kind) fail(lex_.file(), lex_.peek().line, std::string("expected ") + what);
        return lex_.take();
    }
    bool isName(const char* name) const { return lex_.peek().kind == Kind::Name && lex_.peek().text == name; }
    long number() { return expect(Kind::Number, "a number").value; }
    void comma() { expect(Kind::Comma, "','"); }

    // name | number | NOT name, joined by '|'; start is what the bits start from.
    uint32_t style(uint32_t start) {
        uint32_t value = start;
        do {
            if (lex_.peek().kind == Kind::Bar) lex_.take();
            bool remove = false;
            if (isName("NOT")) {
                lex_.take();
                remove = true;
            }
            uint32_t bits;
            if (lex_.peek().kind == Kind::Number) {
                bits = uint32_t(lex_.take().value);
            } else {
                Token t = expect(Kind::Name, "a style");
                auto it = styleNames().find(t.text);
                if (it == styleNames().end()) fail(lex_.file(), t.line, "unknown style " + t.text);
                bits = it->second;
            }
            value = remove ? value & ~bits : value | bits;
        } while (lex_.peek().kind == Kind::Bar);
        return value;
    }

    static void classField(Bytes& b, const std::string& name) {
        static const std::map<std::string, uint8_t> predefined = {
            {"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83}, {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        auto it = predefined.find(upper(name));
        if (it != predefined.end()) {
            b.u8(it->second);
        } else {
            b.text(name);
        }
    }

    void dialog(const std::string& name) {
        int16_t box[4];
        for (int i = 0; i < 4; ++i) {
            if (i > 0) comma();
            box[i] = int16_t(number());
        }
        uint32_t dialogStyle = 0;
        std::string className, caption, face;
        uint16_t points = 0;
        while (!isName("BEGIN")) {
            Token key = expect(Kind::Name, "STYLE, CLASS, CAPTION, FONT or BEGIN");
            if (key.text == "STYLE") {
                dialogStyle = style(dialogStyle);
            } else if (key.text == "CLASS") {
                className = expect(Kind::Text, "a class name").text;
            } else if (key.text == "CAPTION") {
                caption = expect(Kind::Text, "a caption").text;
            } else if (key.text == "FONT") {
                points = uint16_t(number());
                comma();
                face = expect(Kind::Text, "a face name").text;
                dialogStyle |= DS_SETFONT;
            } else {
                fail(lex_.file(), key.line, "unknown dialog statement " + key.text);
            }
        }
        lex_.take();
        Bytes items;
        int count = 0;
        while (!isName("END")) {
            Token t = expect(Kind::Name, "CONTROL or END");
            if (t.text != "CONTROL") fail(lex_.file(), t.line, "unknown control statement " + t.text);
            std::string text = expect(Kind::Text, "the control's text").text;
            comma();
            long id = number();
            comma();
            std::string cls = expect(Kind::Text, "the control's class").text;
            comma();
            uint32_t controlStyle = style(uint32_t(WS_CHILD | WS_VISIBLE));
            int16_t r[4];
            for (int i = 0; i < 4; ++i) {
                comma();
                r[i] = int16_t(number());
            }
            for (int16_t v : r) items.u16(uint16_t(v));
            items.u16(uint16_t(id));
            items.u32(controlStyle);
            classField(items, cls);
            items.text(text);
            items.u8(0);
            if (++count > 255) fail(lex_.file(), t.line, "more than 255 controls");
        }
        lex_.take();
        Resource res{RT_DIALOG, name, {}};
        Bytes& b = res.bytes;
        b.u32(dialogStyle);
        b.u8(uint32_t(count));
        for (int16_t v : box) b.u16(uint16_t(v));
        b.text("");
        b.text(className);
        b.text(caption);
        if (dialogStyle & DS_SETFONT) {
            b.u16(points);
            b.text(face);
        }
        b.data.insert(b.data.end(), items.data.begin(), items.data.end());
        resources.push_back(std::move(res));
    }

    void bitmap(const std::string& name, const std::string& file, int line) {
        std::string path = file.front() == '/' ? file : directory_ + "/" + file;
        inputs.push_back(path);
        std::ifstream in(path);
        if (!in) fail(lex_.file(), line, "cannot read " + path);
        resources.push_back(Resource{RT_BITMAP, name, picture(in, path)});
    }

    // A text picture: "size W H", "colour c RRGGBB" lines, "pixels", then H rows of W
    // characters; '#' starts a comment.
    static Bytes picture(std::istream& in, const std::string& path) {
        int width = 0, height = 0, number = 0;
        std::map<char, uint8_t> index;
        std::vector<uint32_t> colours;
        std::vector<std::string> rows;
        bool inPixels = false;
        std::string line;
        while (std::getline(in, line)) {
            ++number;
            if (inPixels) {
                if (int(rows.size()) < height) rows.push_back(line);
                continue;
            }
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "size") {
                words >> width >> height;
            } else if (key == "colour") {
                std::string c, rgb;
                words >> c >> rgb;
                if (c.size() != 1 || rgb.size() != 6 || colours.size() == 256) fail(path, number, "bad colour line");
                index[c[0]] = uint8_t(colours.size());
                colours.push_back(uint32_t(std::strtoul(rgb.c_str(), nullptr, 16)));
            } else if (key == "pixels") {
                inPixels = true;
            } else {
                fail(path, number, "unknown picture line " + key);
            }
        }
        if (width <= 0 || height <= 0 || int(rows.size()) != height) fail(path, number, "the picture has not its size");
        uint32_t stride = (uint32_t(width) + 3) & ~3u;
        Bytes b;
        b.u32(40);
        b.u32(uint32_t(width));
        b.u32(uint32_t(height));
        b.u16(1);
        b.u16(8);
        b.u32(0);
        b.u32(stride * uint32_t(height));
        b.u32(0), b.u32(0), b.u32(0), b.u32(0);
        for (int i = 0; i < 256; ++i) {
            uint32_t rgb = i < int(colours.size()) ? colours[size_t(i)] : 0;
            b.u8(rgb), b.u8(rgb >> 8), b.u8(rgb >> 16), b.u8(0);
        }
        for (int y = height - 1; y >= 0; --y) {
            const std::string& row = rows[size_t(y)];
            if (int(row.size()) < width) fail(path, number - height + y + 1, "a row is too short");
            for (uint32_t x = 0; x < stride; ++x) {
                if (x >= uint32_t(width)) {
                    b.u8(0);
                    continue;
                }
                auto it = index.find(row[x]);
                if (it == index.end()) fail(path, number - height + y + 1, std::string("no colour for '") + row[x] + "'");
                b.u8(it->second);
            }
        }
        return b;
    }

    Lexer& lex_;
    std::string directory_;
};

void writeSource(std::ostream& out, const std::vector<Resource>& resources, const std::string& function,
                 const std::string& input) {
    size_t split = function.rfind("::");
    std::string space = split == std::string::npos ? "" : function.substr(0, split);
    std::string name = split == std::string::npos ? function : function.substr(split + 2);
    out << "// Generated by tools/rc from " << input << "; do not edit.\n#include <span>\n\n"
        << "#include \"platform/platform.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        out << "const unsigned char kResource" << i << "[] = {";
        const auto& d = resources[i].bytes.data;
        for (size_t j = 0; j < d.size(); ++j) out << (j % 24 == 0 ? "\n    " : "") << unsigned(d[j]) << ",";
        out << "\n};\n";
    }
    out << "\nconst w16::NamedResource kResources[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        out << "    {" << resources[i].type << ", \"" << resources[i].name << "\", kResource" << i << ", sizeof kResource"
            << i << "},\n";
    }
    out << "};\n\n}  // namespace\n\n";
    if (!space.empty()) out << "namespace " << space << " {\n";
    out << "std::span<const w16::NamedResource> " << name << "() { return kResources; }\n";
    if (!space.empty()) out << "}  // namespace " << space << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: rc <file.rc> <qualified function name> <output.cpp> [<depfile>]\n");
        return 2;
    }
    std::string input = argv[1];
    std::ifstream in(input);
    if (!in) {
        std::fprintf(stderr, "rc: cannot read %s\n", input.c_str());
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    size_t slash = input.find_last_of('/');
    try {
        Lexer lexer(source.str(), input);
        Compiler compiler(lexer, slash == std::string::npos ? "." : input.substr(0, slash));
        compiler.compile();
        std::ofstream out(argv[3]);
        writeSource(out, compiler.resources, argv[2], input);
        if (argc == 5) {
            std::ofstream dep(argv[4]);
            dep << argv[3] << ":";
            for (const std::string& path : compiler.inputs) dep << " " << path;
            dep << "\n";
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "%s\n", f.what());
        std::remove(argv[3]);
        return 1;
    }
    return 0;
}
