#pragma once

#include <memory>
#include <string>

namespace poppler {
class document;
}

namespace search {

// The text of a PDF's pages through poppler, page by page, each in reading order with its
// lines ended by LF, in UTF-8.
class PdfText {
public:
    PdfText();
    ~PdfText();
    PdfText(const PdfText&) = delete;
    PdfText& operator=(const PdfText&) = delete;

    // False for a file that poppler cannot read (kDamagedError) or that needs a password to
    // open (kProtectedError), the reason in Error.
    bool OpenFile(const std::string& path);
    // The same for a PDF's bytes (a member of an archive), which it keeps.
    bool OpenBytes(std::string bytes);
    int Error() const { return m_error; }

    int PageCount() const;
    // The text of page index (0-based); empty for a page without text.
    std::string PageText(int index) const;

    // The member name page index is listed under ("page 3" for index 2), and the index a
    // member name stands for, -1 for none.
    static std::string PageName(int index);
    static int PageIndex(const std::string& member);

private:
    bool Take(poppler::document* document);

    std::string m_bytes;
    std::unique_ptr<poppler::document> m_document;
    int m_error = 0;
};

} // namespace search
