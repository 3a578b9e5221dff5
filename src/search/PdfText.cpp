/*
 * Opens a PDF from a path or from bytes in memory and gives the text of its pages one at a time.
 * Both ways of opening end in Take, which keeps the document or sets the error; a page's text can
 * be asked for once an open has succeeded. PageName and PageIndex turn a page's index into its
 * listed name and back without a document.
 */
#include "search/PdfText.h"

#include "search/SearchProblem.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <charconv>
#include <climits>

namespace search {
namespace {

constexpr std::string_view kPagePrefix = "page ";

// Poppler speaks of every flaw it reads past on standard error; a damaged file is reported
// as such instead.
void Quiet(const std::string&, void*) {}

void QuietPoppler()
{
    static const bool quieted = [] {
        poppler::set_debug_error_function(Quiet, nullptr);
        return true;
    }();
    (void)quieted;
}

} // namespace

PdfText::PdfText() = default;
PdfText::~PdfText() = default;

bool PdfText::OpenFile(const std::string& path)
{
    QuietPoppler();
    return Take(poppler::document::load_from_file(path));
}

bool PdfText::OpenBytes(std::string bytes)
{
    QuietPoppler();
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        m_error = kMemberTooLargeError;
        return false;
    }
    // The document reads from these bytes rather than from a copy, so they have to outlive it
    // unchanged.
    m_bytes = std::move(bytes);
    return Take(poppler::document::load_from_raw_data(m_bytes.data(),
                                                      static_cast<int>(m_bytes.size())));
}

bool PdfText::Take(poppler::document* document)
{
    m_document.reset(document);
    // A document that needs a password does load, but locked, so it is told from a damaged one
    // here and then let go.
    m_error = !m_document ? kDamagedError : m_document->is_locked() ? kProtectedError : 0;
    if (m_error != 0)
        m_document.reset();
    return m_error == 0;
}

int PdfText::PageCount() const
{
    return m_document ? m_document->pages() : 0;
}

std::string PdfText::PageText(int index) const
{
    const std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page)
        return {};
    const poppler::byte_array utf8 =
        page->text(poppler::rectf(), poppler::page::raw_order_layout).to_utf8();
    std::string text(utf8.begin(), utf8.end());
    // Poppler ends a page with a form feed, which is no part of its text.
    while (!text.empty() && text.back() == '\f')
        text.pop_back();
    return text;
}

std::string PdfText::PageName(int index)
{
    return std::string(kPagePrefix) + std::to_string(index + 1);
}

int PdfText::PageIndex(const std::string& member)
{
    if (!member.starts_with(kPagePrefix))
        return -1;
    int number = 0;
    const char* begin = member.data() + kPagePrefix.size();
    const char* end = member.data() + member.size();
    // The number must fill the rest of the name: "page 3" gives 2, while "page 0", "page 3x" and a
    // number too large for an int give -1.
    const auto [at, error] = std::from_chars(begin, end, number);
    return error == std::errc() && at == end && number > 0 ? number - 1 : -1;
}

} // namespace search
