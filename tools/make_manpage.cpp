// Writes the manual page (roff, section 6) from its Markdown source, docs/usage.md, so that the
// page a desktop installs and the page the sources show are one text:
//   make_manpage usage.md VERSION DATE OUT.6
// The Markdown is the small part the page uses: "# TITLE(6)", "## SECTION", paragraphs, a term
// followed by ": its description" (further lines indented two spaces), code blocks indented
// four spaces, and `code` inside lines, shown in bold.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Text made safe for roff: backslashes escaped, `code` in bold with its hyphens the ASCII
// hyphen-minus a command line needs (in prose a hyphen stays a hyphen).
std::string inline_(const std::string& text) {
    std::string out;
    bool code = false;
    for (char c : text) {
        if (c == '`') {
            out += code ? "\\fR" : "\\fB";
            code = !code;
        } else if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && code) {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (code) out += "\\fR";
    return out;
}

// A line of text as roff reads it: one starting with a dot or an apostrophe would be a request.
std::string line_(const std::string& text) {
    std::string s = inline_(text);
    if (!s.empty() && (s[0] == '.' || s[0] == '\'')) s = "\\&" + s;
    return s;
}

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: make_manpage usage.md VERSION DATE OUT.6\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "make_manpage: " << argv[1] << ": cannot read it\n";
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);

    std::ostringstream out;
    out << ".\\\" Made from docs/usage.md by tools/make_manpage.cpp; edit that file instead.\n";
    bool afterHeading = true;  // no paragraph break right after a heading
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.empty()) continue;
        if (startsWith(l, "# ")) {
            std::string title = l.substr(2);
            const size_t paren = title.find('(');
            const std::string name = title.substr(0, paren);
            const std::string section = paren == std::string::npos ? "6" : title.substr(paren + 1, title.find(')') - paren - 1);
            out << ".TH " << name << " " << section << " \"" << argv[3] << "\" \"supplylines " << argv[2]
                << "\" \"Games\"\n";
            afterHeading = true;
            continue;
        }
        if (startsWith(l, "## ")) {
            out << ".SH " << line_(l.substr(3)) << "\n";
            afterHeading = true;
            if (l == "## NAME" && i + 2 < lines.size()) {
                // "name - what it is", the line whatis and apropos read.
                std::string what = lines[i + 2];
                const size_t dash = what.find(" - ");
                if (dash != std::string::npos) what.replace(dash, 3, " \\- ");
                out << what << "\n";
                i += 2;
                afterHeading = false;
            }
            continue;
        }
        if (startsWith(l, "    ")) {
            out << (afterHeading ? "" : ".PP\n") << ".RS 4\n.nf\n";
            for (; i < lines.size() && (startsWith(lines[i], "    ") || lines[i].empty()); ++i) {
                if (lines[i].empty() && (i + 1 >= lines.size() || !startsWith(lines[i + 1], "    "))) break;
                out << line_(lines[i].size() > 4 ? lines[i].substr(4) : "") << "\n";
            }
            out << ".fi\n.RE\n";
            afterHeading = false;
            continue;
        }
        if (i + 1 < lines.size() && startsWith(lines[i + 1], ": ")) {
            // A term and its description.
            out << ".TP\n" << line_(l) << "\n" << line_(lines[i + 1].substr(2)) << "\n";
            for (i += 2; i < lines.size() && startsWith(lines[i], "  ") && !startsWith(lines[i], "    "); ++i)
                out << line_(lines[i].substr(2)) << "\n";
            --i;
            afterHeading = false;
            continue;
        }
        // A paragraph, to the next blank line.
        out << (afterHeading ? "" : ".PP\n");
        for (; i < lines.size() && !lines[i].empty(); ++i) out << line_(lines[i]) << "\n";
        afterHeading = false;
    }

    std::ofstream file(argv[4], std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::cerr << "make_manpage: " << argv[4] << ": cannot write it\n";
        return 1;
    }
    return 0;
}
