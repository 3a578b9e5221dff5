/*
 * Builds a form from the settings table and carries values between its widgets and a Settings
 * object. AddField makes one widget for each table row of the page and records it in m_bound with
 * the row's index; the later steps walk that list. ToControls formats values through FieldText,
 * and FromControls parses them through ReadField, ReadLine and the type's own reader. Each reader
 * assigns its result only after the input was accepted.
 */
#include "app/config/ConfigPage.h"

#include "ui/DataExchange.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace app {
namespace {

constexpr int kNumberDigits = 6; // significant digits a Number field shows

QString Translated(const char* text)
{
    return QCoreApplication::translate("app::ConfigPage", text);
}

QString FieldText(const SettingSpec& spec, const Settings::Value& value)
{
    switch (spec.type) {
    case SettingType::Number:
        // Six digits hide the rounding of a float widened to double: 0.1f shows as 0.1, not as
        // 0.100000001490116.
        return QString::number(std::get<float>(value), 'g', kNumberDigits);
    case SettingType::Text:
        return std::get<QString>(value);
    case SettingType::Bytes:
        return ui::FromFileName(std::get<std::string>(value));
    // These three types all store an int in the variant and share the conversion after the switch.
    case SettingType::Int:
    case SettingType::Flag:
    case SettingType::Byte:
        break;
    }
    return QString::number(std::get<int>(value));
}

bool ReadInt(QLineEdit* field, const SettingSpec& spec, Settings::Value& value)
{
    const int low = static_cast<int>(spec.low);
    const int high = static_cast<int>(spec.high);
    // The sign of the lower bound picks the parser: a range from -5 to 5 is read as signed, one
    // from 0 to 200 as unsigned. The unsigned result is cast back because the variant holds an
    // int.
    if (low < 0) {
        int read = 0;
        if (!ui::ExchangeInt(field, low, high, read))
            return false;
        value = read;
        return true;
    }
    unsigned read = 0;
    if (!ui::ExchangeUnsigned(field, static_cast<unsigned>(low), static_cast<unsigned>(high), read))
        return false;
    value = static_cast<int>(read);
    return true;
}

bool ReadBytes(QLineEdit* field, const SettingSpec& spec, Settings::Value& value)
{
    std::string read;
    // A maxLength of 0 means no limit, so it is turned into the largest size before the exchange.
    const std::size_t maxLength = spec.maxLength > 0 ? spec.maxLength
                                                     : std::numeric_limits<std::size_t>::max();
    if (!ui::ExchangeFileName(field, maxLength, read))
        return false;
    // The setting's own check runs on the bytes already read and within the length limit. It
    // returns an empty string for acceptable input, otherwise the message shown with the refusal.
    if (spec.problem != nullptr)
        if (const QString problem = spec.problem(read); !problem.isEmpty())
            return ui::RefuseField(field, problem);
    value = std::move(read);
    return true;
}

bool ReadLine(QLineEdit* field, const SettingSpec& spec, Settings::Value& value)
{
    switch (spec.type) {
    case SettingType::Number: {
        float read = 0;
        if (!ui::ExchangeNumber(field, read))
            return false;
        value = read;
        return true;
    }
    case SettingType::Text:
        // This length counts UTF-16 units, so a character outside the basic plane counts as two.
        // The limit of a Bytes setting is handed to ExchangeFileName instead.
        if (spec.maxLength > 0 && field->text().size() > static_cast<qsizetype>(spec.maxLength))
            return ui::RefuseTooLong(field, spec.maxLength);
        value = field->text();
        return true;
    case SettingType::Bytes:
        return ReadBytes(field, spec, value);
    case SettingType::Int:
    case SettingType::Flag:
    case SettingType::Byte:
        break;
    }
    return ReadInt(field, spec, value);
}

} // namespace

ConfigPage::ConfigPage(SettingPage page, QFormLayout::FieldGrowthPolicy growth, QWidget* parent)
    : QWidget(parent), m_page(page)
{
    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(growth);
    // The index into the whole schema, not the position on the page, is what m_bound keeps, so it
    // can address both the schema row and the value in Settings.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        if (kSettingsSchema[i].page == page)
            AddField(layout, i);
    LineUpBoxesWithTextOnTheLeft();
}

void ConfigPage::AddField(QFormLayout* layout, std::size_t index)
{
    const SettingSpec& spec = kSettingsSchema[index];
    const QString label = Translated(spec.label);
    if (spec.field != SettingField::Line) {
        auto* box = new QCheckBox(label, this);
        if (spec.field == SettingField::CheckTextLeft) {
            // Puts the check mark to the right of its text. LineUpBoxesWithTextOnTheLeft later
            // recognises these boxes by this direction.
            box->setLayoutDirection(Qt::RightToLeft);
            box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        layout->addRow(box);
        // Exactly one of the two pointers is set in each entry, and the other methods tell a check
        // box from a line field by testing box for null.
        m_bound.push_back({index, nullptr, box});
        return;
    }
    auto* field = new QLineEdit(this);
    ui::FitFieldToDigits(field, spec.fieldDigits);
    // A default computed at run time wins over the fixed placeholder text.
    if (spec.shownDefault != nullptr)
        field->setPlaceholderText(spec.shownDefault());
    else if (spec.placeholder != nullptr)
        field->setPlaceholderText(QString::fromUtf8(spec.placeholder));
    if (spec.toolTip != nullptr)
        field->setToolTip(Translated(spec.toolTip));
    layout->addRow(label, field);
    m_bound.push_back({index, field, nullptr});
}

// Equal widths put their check marks under each other.
void ConfigPage::LineUpBoxesWithTextOnTheLeft()
{
    // The widest size hint has to be known before any box is fixed to it, hence the two passes.
    std::vector<QCheckBox*> boxes;
    int width = 0;
    for (const Bound& bound : m_bound)
        if (bound.box != nullptr && bound.box->layoutDirection() == Qt::RightToLeft) {
            boxes.push_back(bound.box);
            width = std::max(width, bound.box->sizeHint().width());
        }
    for (QCheckBox* box : boxes)
        box->setFixedWidth(width);
}

void ConfigPage::ToControls(const Settings& values)
{
    for (const Bound& bound : m_bound) {
        const Settings::Value& value = values.At(bound.index);
        // A setting shown as a check box must hold an int, since std::get throws on any other
        // alternative.
        if (bound.box != nullptr)
            ui::ShowCheck(bound.box, std::get<int>(value));
        else
            bound.field->setText(FieldText(kSettingsSchema[bound.index], value));
    }
}

bool ConfigPage::FromControls(Settings& values) const
{
    // Fields are read into a copy. If the third field is refused, the first two have changed only
    // the copy and the caller's values stay whole.
    Settings read = values;
    for (const Bound& bound : m_bound)
        if (!ReadField(bound, read))
            return false;
    values = std::move(read);
    return true;
}

bool ConfigPage::ReadField(const Bound& bound, Settings& values)
{
    if (bound.box != nullptr) {
        values.SetAt(bound.index, ui::ReadCheck(bound.box));
        return true;
    }
    Settings::Value value = values.At(bound.index);
    if (!ReadLine(bound.field, kSettingsSchema[bound.index], value))
        return false;
    values.SetAt(bound.index, std::move(value));
    return true;
}

QLineEdit* ConfigPage::Field(std::size_t index) const
{
    // For a setting shown as a check box the entry is found but its field is null, so the caller
    // gets null just as for a setting of another page.
    for (const Bound& bound : m_bound)
        if (bound.index == index)
            return bound.field;
    return nullptr;
}

QCheckBox* ConfigPage::Box(std::size_t index) const
{
    for (const Bound& bound : m_bound)
        if (bound.index == index)
            return bound.box;
    return nullptr;
}

} // namespace app
