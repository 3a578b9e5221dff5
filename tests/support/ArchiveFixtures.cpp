/*
 * Builds whole archive and PDF files in memory and returns their bytes, touching no file on disk.
 * ArchiveBytes drives libarchive in the order that it needs: format, filter and options first,
 * then open, then a header and data for each member, then close. Append gathers what the library
 * writes, and Check turns a failing status into an exception. PdfBytes uses no library: it
 * composes the object bodies first, then joins them while noting the offsets that the
 * cross-reference table needs.
 */
#include "support/ArchiveFixtures.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace testsupport {
namespace {

// libarchive's write callback: data is the string pointer handed to archive_write_open. Returning
// the full length tells the library that the whole block was taken.
la_ssize_t Append(archive*, void* data, const void* buffer, size_t length)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

void Check(archive* writer, int status)
{
    // Statuses are zero or negative in growing severity, so a warning passes and only
    // ARCHIVE_FAILED or ARCHIVE_FATAL throws.
    if (status < ARCHIVE_WARN)
        throw std::runtime_error(archive_error_string(writer));
}

std::string PdfText(std::string_view line)
{
    std::string escaped;
    for (char c : line) {
        // Parentheses delimit a PDF string and the backslash escapes, so each gets a backslash
        // before it: a(b) becomes a\(b\).
        if (c == '(' || c == ')' || c == '\\')
            escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

} // namespace

std::string ArchiveBytes(std::string_view format, std::string_view filter, const Members& members,
                         std::string_view passphrase)
{
    std::string bytes;
    archive* writer = archive_write_new();
    Check(writer, archive_write_set_format_by_name(writer, std::string(format).c_str()));
    if (!filter.empty())
        Check(writer, archive_write_add_filter_by_name(writer, std::string(filter).c_str()));
    if (!passphrase.empty()) {
        Check(writer, archive_write_set_options(writer, "zip:encryption=zipcrypt"));
        Check(writer, archive_write_set_passphrase(writer, std::string(passphrase).c_str()));
    }
    // A last block size of 1 stops libarchive from padding the output to a full block.
    archive_write_set_bytes_in_last_block(writer, 1);
    Check(writer, archive_write_open(writer, &bytes, nullptr, Append, nullptr));
    for (const auto& [name, content] : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        // The size has to be known before the header is written, since formats such as ustar store
        // it there.
        archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
        Check(writer, archive_write_header(writer, entry));
        if (!content.empty())
            archive_write_data(writer, content.data(), content.size());
        archive_entry_free(entry);
    }
    // Closing writes the archive's end, such as a zip's central directory, through Append, so
    // bytes is complete only after this.
    Check(writer, archive_write_close(writer));
    archive_write_free(writer);
    return bytes;
}

std::string PdfBytes(const std::vector<std::vector<std::string>>& pages)
{
    std::vector<std::string> objects; // object n + 1
    const std::size_t pageCount = pages.size();
    std::string kids;
    // Objects 1 to 3 are the catalog, the page tree and the font; page i is then object 4 + 2i and
    // its content 5 + 2i, so the second page is 6 with content 7. The order of the push_back calls
    // below must keep to these numbers.
    for (std::size_t i = 0; i < pageCount; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount)
                      + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t i = 0; i < pageCount; ++i) {
        std::string content = "BT /F1 12 Tf 14 TL 72 720 Td";
        for (const std::string& line : pages[i])
            content += " (" + PdfText(line) + ") Tj T*";
        content += " ET";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << "
                          "/Font << /F1 3 0 R >> >> /Contents "
                          + std::to_string(5 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n"
                          + content + "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t n = 0; n < objects.size(); ++n) {
        // Taken before the object is appended, so that the offset points at its number; the first
        // is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Entry 0 heads the list of free objects, hence one more entry than there are objects: two
    // pages make 7 objects and a count of 8.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // A table entry is exactly 20 bytes, with the offset padded to ten digits: 9 becomes
        // 0000000009.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1)
           + " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace testsupport
