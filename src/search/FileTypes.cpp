/*
 * Keeps named lists of file patterns and merges the user's own with a fixed built-in table.
 * Settings text is parsed into entries, the merge lets a user's entry hide the built-in one of the
 * same name, and a list can be searched by exact name. Writing entries out gives the "|" form that
 * the parser reads.
 */
#include "search/FileTypes.h"

#include <algorithm>

namespace search {

const std::vector<FileType>& BuiltInFileTypes()
{
    // Built once, on the first call, so the returned reference stays valid while the program runs.
    static const std::vector<FileType> kTypes{
        {"c", "*.c;*.h"},
        {"cmake", "*.cmake;CMakeLists.txt"},
        {"config", "*.cfg;*.conf;*.config;*.ini"},
        {"cpp", "*.cpp;*.cc;*.cxx;*.c++;*.hpp;*.hh;*.hxx;*.h++;*.h;*.inl"},
        {"csharp", "*.cs"},
        {"css", "*.css;*.scss;*.sass;*.less"},
        {"csv", "*.csv;*.tsv"},
        {"go", "*.go"},
        {"html", "*.html;*.htm;*.xhtml"},
        {"java", "*.java"},
        {"js", "*.js;*.jsx;*.mjs;*.cjs;*.vue"},
        {"json", "*.json;*.jsonl"},
        {"kotlin", "*.kt;*.kts"},
        {"log", "*.log"},
        {"lua", "*.lua"},
        {"make", "Makefile;makefile;GNUmakefile;*.mk;*.mak"},
        {"md", "*.md;*.markdown;*.mdx"},
        {"perl", "*.pl;*.pm;*.t"},
        {"php", "*.php;*.phtml"},
        {"py", "*.py;*.pyi;*.pyw"},
        {"qml", "*.qml"},
        {"ruby", "*.rb;Gemfile;Rakefile;*.gemspec"},
        {"rust", "*.rs"},
        {"sh", "*.sh;*.bash;*.zsh;*.fish;*.ksh"},
        {"sql", "*.sql"},
        {"swift", "*.swift"},
        {"tex", "*.tex;*.sty;*.cls;*.bib"},
        {"toml", "*.toml"},
        {"ts", "*.ts;*.tsx;*.mts;*.cts"},
        {"txt", "*.txt"},
        {"xml", "*.xml;*.xsd;*.xsl;*.xslt;*.svg;*.ui;*.qrc"},
        {"yaml", "*.yaml;*.yml"},
    };
    return kTypes;
}

std::vector<FileType> ParseFileTypes(std::string_view text)
{
    std::vector<FileType> types;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\n|", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Moves on before the checks, since the continue below would otherwise read the same line
        // again without end.
        start = end + 1;
        // The first "=" splits, so "a=b=c" gives the name "a" and the specs "b=c"; "=x", "x=" and
        // an empty line are dropped. Nothing is trimmed.
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string_view::npos || equals + 1 == line.size())
            continue;
        types.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
    }
    return types;
}

std::string WriteFileTypes(const std::vector<FileType>& types)
{
    std::string text;
    // An empty text marks the first entry, which gets no "|" before it: "c=*.c|go=*.go".
    for (const FileType& type : types)
        text.append(text.empty() ? "" : "|").append(type.name).append("=").append(type.specs);
    return text;
}

std::vector<FileType> AllFileTypes(const std::vector<FileType>& own)
{
    std::vector<FileType> all;
    // Looks in all rather than own, so a repeated name keeps its first entry.
    for (const FileType& type : own)
        if (!FindFileType(all, type.name))
            all.push_back(type);
    for (const FileType& type : BuiltInFileTypes())
        if (!FindFileType(own, type.name))
            all.push_back(type);
    std::stable_sort(all.begin(), all.end(),
                     [](const FileType& a, const FileType& b) { return a.name < b.name; });
    return all;
}

const FileType* FindFileType(const std::vector<FileType>& types, std::string_view name)
{
    const auto found = std::find_if(types.begin(), types.end(),
                                    [&](const FileType& type) { return type.name == name; });
    // Points into types, so the result is good only while that vector is neither changed nor
    // destroyed.
    return found == types.end() ? nullptr : &*found;
}

} // namespace search
