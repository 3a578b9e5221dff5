#pragma once

#include <QDialog>

class QLineEdit;

namespace document {

// "LRECL Parameters": asks for the new record length of every line, 1 to 4096. OK keeps the
// dialog open with the standard message while the field holds no integer in that range.
class CLreclDlg : public QDialog {
    Q_OBJECT

public:
    // The field starts with the given length (the length of the top line shown).
    CLreclDlg(int length, QWidget* parent);

    int Length() const { return m_length; }
    QLineEdit* LengthField() const { return m_lengthField; }

    void accept() override;

private:
    int m_length;
    QLineEdit* m_lengthField;
};

} // namespace document
