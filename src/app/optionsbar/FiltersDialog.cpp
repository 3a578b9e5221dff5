/*
 * Shows the depth, size and time filters as text fields and reads them back when OK is pressed.
 * The constructor formats the given filters, with a blank field for a limit that is not set;
 * ReadFields() does the reverse, turning blanks into the unset values. accept() closes the dialog
 * only if every field could be read, and only then do the stored filters change.
 */
#include "app/optionsbar/FiltersDialog.h"

#include "search/FilterValues.h"
#include "ui/DataExchange.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include <algorithm>

namespace app {
namespace {

// Zero bytes stands for no limit and gives a blank field, which ReadFields() turns into zero
// again.
QString SizeText(std::uint64_t bytes)
{
    return bytes == 0 ? QString() : QString::fromStdString(search::FormatSize(bytes));
}

// Zero seconds means no date is set, so it is shown as a blank field and not as a day in 1970.
QString DateText(std::int64_t seconds)
{
    return seconds == 0 ? QString() : QString::fromStdString(search::FormatDate(seconds));
}

} // namespace

FiltersDialog::FiltersDialog(const search::FilterCrit& filters, QWidget* parent)
    : QDialog(parent), m_filters(filters)
{
    setWindowTitle(tr("More Filters"));
    auto* form = new QFormLayout(this);
    // Only a negative depth means no limit. Zero is a limit of its own and is shown as "0", unlike
    // in the size and time fields, where zero is blank.
    m_maxDepth = AddField(QStringLiteral("maxDepth"),
                          filters.maxDepth < 0 ? QString() : QString::number(filters.maxDepth));
    m_maxDepth->setPlaceholderText(tr("no limit"));
    m_largerThan = AddField(QStringLiteral("largerThan"), SizeText(filters.largerThan));
    m_smallerThan = AddField(QStringLiteral("smallerThan"), SizeText(filters.smallerThan));
    for (QLineEdit* size : {m_largerThan, m_smallerThan})
        size->setPlaceholderText(tr("bytes, or with k, M, G: 10k"));
    m_changedWithin = AddField(QStringLiteral("changedWithin"),
                               filters.changedWithin == 0
                                   ? QString()
                                   : QString::fromStdString(search::FormatAge(filters.changedWithin)));
    m_changedWithin->setPlaceholderText(tr("s, m, h, d or w: 7d"));
    m_changedAfter = AddField(QStringLiteral("changedAfter"), DateText(filters.changedAfter));
    m_changedBefore = AddField(QStringLiteral("changedBefore"), DateText(filters.changedBefore));
    for (QLineEdit* date : {m_changedAfter, m_changedBefore})
        date->setPlaceholderText(tr("YYYY-MM-DD or YYYY-MM-DD HH:MM"));
    // Every field as wide as the widest hint, so that no hint is cut short.
    const auto fields = {m_maxDepth,      m_largerThan,   m_smallerThan,
                         m_changedWithin, m_changedAfter, m_changedBefore};
    // The widest hint is measured with two extra letters, which leave room for the field's frame
    // and margins. The hints must all be set before this loop.
    int hintWidth = 0;
    for (const QLineEdit* field : fields)
        hintWidth = std::max(hintWidth, field->fontMetrics().horizontalAdvance(
                                            field->placeholderText() + QStringLiteral("MM")));
    for (QLineEdit* field : fields)
        field->setMinimumWidth(hintWidth);
    form->addRow(tr("At most this many folders &deep:"), m_maxDepth);
    form->addRow(tr("&Larger than:"), m_largerThan);
    form->addRow(tr("&Smaller than:"), m_smallerThan);
    form->addRow(tr("Changed &within:"), m_changedWithin);
    form->addRow(tr("Changed &after:"), m_changedAfter);
    form->addRow(tr("Changed &before:"), m_changedBefore);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &FiltersDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FiltersDialog::reject);
    form->addRow(buttons);
}

// The dialog is the field's parent and so deletes it; the object name lets the field be found with
// findChild().
QLineEdit* FiltersDialog::AddField(const QString& name, const QString& text)
{
    auto* field = new QLineEdit(text, this);
    field->setObjectName(name);
    return field;
}

// OK arrives here through the button box. When a field is refused the base class is not called, so
// the dialog stays open with the text as typed.
void FiltersDialog::accept()
{
    if (ReadFields())
        QDialog::accept();
}

bool FiltersDialog::ReadFields()
{
    // Starts from the stored filters, so that those without a field here, such as hidden or
    // skipBinary, pass through unchanged.
    search::FilterCrit read = m_filters;
    // Stays -1, no limit, when the field is blank or holds only spaces; otherwise a whole number
    // from 0 to 1,000,000 is wanted.
    read.maxDepth = -1;
    if (!m_maxDepth->text().trimmed().isEmpty()
        && !ui::ExchangeInt(m_maxDepth, 0, 1'000'000, read.maxDepth))
        return false;
    // The steps run in order and stop at the first that succeeds: a blank field leaves the zero
    // just set, a readable one gives its value, and only then is the field refused with a message.
    // The date reader below works the same way.
    const auto size = [](QLineEdit* field, std::uint64_t& bytes) {
        bytes = 0;
        const QString text = field->text().trimmed();
        return text.isEmpty() || search::ParseSize(text.toStdString(), bytes)
               || ui::RefuseField(field, tr("Please enter a size: a number of bytes, with k, M "
                                            "or G after it if wanted (10k, 2M)."));
    };
    const auto date = [](QLineEdit* field, std::int64_t& seconds) {
        seconds = 0;
        const QString text = field->text().trimmed();
        return text.isEmpty() || search::ParseDate(text.toStdString(), seconds)
               || ui::RefuseField(field, tr("Please enter a date: YYYY-MM-DD, with HH:MM after "
                                            "it if wanted."));
    };
    read.changedWithin = 0;
    const QString within = m_changedWithin->text().trimmed();
    // The fields are read one after another and the first refusal returns, so the user is told of
    // one field at a time.
    if (!size(m_largerThan, read.largerThan) || !size(m_smallerThan, read.smallerThan))
        return false;
    if (!within.isEmpty() && !search::ParseAge(within.toStdString(), read.changedWithin))
        return ui::RefuseField(m_changedWithin,
                               tr("Please enter a length of time: a number and s, m, h, d or w "
                                  "(7d, 2h)."));
    if (!date(m_changedAfter, read.changedAfter) || !date(m_changedBefore, read.changedBefore))
        return false;
    // Reached only when all fields were read; a refusal further up drops the partly filled copy
    // and leaves the stored filters as they were.
    m_filters = read;
    return true;
}

} // namespace app
