#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace app {

// The "Print" page of the configuration sheet: header, left margin, line-wrap column.
class CPrint : public QWidget {
    Q_OBJECT

public:
    // The widest line-wrap column the page accepts.
    static constexpr unsigned kMaxLineWrapColumn = 200;

    explicit CPrint(QWidget* parent = nullptr);

    void ToControls();
    // False, after the refusal's message, when a field holds no acceptable value.
    bool FromControls();

    int m_header = 0;
    float m_leftMargin = 0;
    unsigned m_lineWrapCol = 0;

    QCheckBox* HeaderBox() const { return m_headerBox; }
    QLineEdit* LeftMarginField() const { return m_leftMarginField; }
    QLineEdit* LineWrapField() const { return m_lineWrapField; }

private:
    QCheckBox* m_headerBox;
    QLineEdit* m_leftMarginField;
    QLineEdit* m_lineWrapField;
};

} // namespace app
