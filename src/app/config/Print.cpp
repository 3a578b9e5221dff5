/*
 * Shows the values of a configuration page in its controls and reads them back. The public fields
 * hold the values: a caller fills them, calls ToControls, and uses them again once FromControls
 * has returned true.
 */
#include "app/config/Print.h"

#include "ui/DataExchange.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace app {
namespace {

// Six significant digits hide the noise of widening a float to double: 0.1f shows as 0.1, not as
// 0.100000001.
constexpr int kMarginDigits = 6;

} // namespace

CPrint::CPrint(QWidget* parent)
    : QWidget(parent), m_headerBox(new QCheckBox(tr("  H&eader"), this)),
      m_leftMarginField(new QLineEdit(this)), m_lineWrapField(new QLineEdit(this))
{
    m_headerBox->setLayoutDirection(Qt::RightToLeft);
    m_headerBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::FitFieldToDigits(m_leftMarginField, 9);
    ui::FitFieldToDigits(m_lineWrapField, 6);

    auto* layout = new QFormLayout(this);
    layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addRow(m_headerBox);
    layout->addRow(tr("Left &Margin"), m_leftMarginField);
    layout->addRow(tr("Line-&Wrap Column"), m_lineWrapField);
}

void CPrint::ToControls()
{
    ui::ShowCheck(m_headerBox, m_header);
    m_leftMarginField->setText(QString::number(m_leftMargin, 'g', kMarginDigits));
    m_lineWrapField->setText(QString::number(m_lineWrapCol));
}

bool CPrint::FromControls()
{
    m_header = ui::ReadCheck(m_headerBox);
    // The first refusal ends the check: after a refused margin the line-wrap field is not read,
    // though m_header has already been replaced.
    return ui::ExchangeNumber(m_leftMarginField, m_leftMargin)
        && ui::ExchangeUnsigned(m_lineWrapField, 0, kMaxLineWrapColumn, m_lineWrapCol);
}

} // namespace app
