#pragma once

#include "forms/C_NumEdit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QToolButton;

namespace forms {

// "<Todos>", or "<Todas>" for an entity whose noun is feminine: the description of
// the code 0, which means no restriction.
enum class Gender { Masculine, Feminine };
QString allText(Gender gender);

// The filter-field convention of the report windows: a code field (TNumEdit, no
// decimals), its search button and its description label.
//  - F3 in the field, whatever Shift, Ctrl or Alt, runs the search button's handler;
//    the key is not consumed.
//  - The search button (when enabled) puts the focus in the field, runs the lookup,
//    writes a chosen code into the field and runs the exit check (always, or only
//    when a code was chosen).
//  - The exit check: 0 shows "<Todos>"/"<Todas>" without asking the database; another
//    code shows its description, or, when unknown, warns with the field's message,
//    empties the label and puts the focus back in the field, keeping the code.
class CodeField : public QObject {
    Q_OBJECT
public:
    enum class ExitAfterLookup { Always, WhenChosen };

    struct Settings {
        Gender gender = Gender::Masculine;
        // Warning shown for an unknown code ("Cliente inválido ou não cadastrado.").
        QString invalidMessage;
        // When set, gives the warning instead, at the moment it is shown (for a message
        // that depends on other filters).
        std::function<QString()> invalidMessageNow;
        // The description of the code in the field, or nothing when it is unknown.
        std::function<std::optional<QString>(const TNumEdit& field)> describe;
        // Runs before the lookup opens (for example a period check); it may end the
        // action with the silent abort.
        std::function<void()> beforeLookup;
        // Opens the lookup window; a null variant when nothing was chosen.
        std::function<QVariant()> lookup;
        ExitAfterLookup exitAfterLookup = ExitAfterLookup::Always;
    };

    // Connects the field's exit and key-down events and the button's click. The three
    // controls belong to the window; this object is a child of the field.
    CodeField(TNumEdit* field, QAbstractButton* button, QLabel* label, Settings settings);

    TNumEdit* field() const { return field_; }
    QAbstractButton* button() const { return button_; }
    QLabel* label() const { return label_; }

    // The field's exit check.
    void exitCheck();
    // The search button's handler.
    void searchClick();
    // The field's key-down handler (F3 opens the lookup).
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

private:
    QPointer<TNumEdit> field_;
    QPointer<QAbstractButton> button_;
    QPointer<QLabel> label_;
    Settings settings_;
};

// A code field's value as the statements and checks take it.
double codeValue(const TNumEdit& field);

// The three controls of a code filter, made the report windows' way and named as in the
// ERP: the code field (no decimals, digits grouped, 0, 80 pixels wide), the flat "..."
// search button (23 by 22) and the description label (navy, bold, `labelWidth` pixels).
struct CodeFieldControls {
    TNumEdit* field;
    QToolButton* button;
    QLabel* label;
};
struct CodeFieldNames {
    QString field;
    QString button;
    QString label;
};
CodeFieldControls makeCodeFieldControls(QWidget* parent, const CodeFieldNames& names, int labelWidth);

} // namespace forms
