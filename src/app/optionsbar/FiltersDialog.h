#pragma once

#include "search/FilterCrit.h"

#include <QDialog>

class QLineEdit;

namespace app {

// More Filters: the filters that take a value (the most depth, the sizes and the dates of the
// last change), each an entry field that an empty text turns off. OK refuses a value it
// cannot read, with the form it takes, the focus back in its field.
class FiltersDialog : public QDialog {
    Q_OBJECT

public:
    FiltersDialog(const search::FilterCrit& filters, QWidget* parent = nullptr);

    // The filters as edited, once accepted.
    const search::FilterCrit& Filters() const { return m_filters; }

    void accept() override;

private:
    QLineEdit* AddField(const QString& name, const QString& text);
    bool ReadFields();

    search::FilterCrit m_filters;
    QLineEdit* m_maxDepth;
    QLineEdit* m_largerThan;
    QLineEdit* m_smallerThan;
    QLineEdit* m_changedWithin;
    QLineEdit* m_changedAfter;
    QLineEdit* m_changedBefore;
};

} // namespace app
