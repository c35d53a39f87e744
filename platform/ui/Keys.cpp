/*
 * Works out which character a key press stands for, keeps Enter and Esc for a combo box's list,
 * and resolves clashes between caption mnemonics. The mnemonic functions share mnemonicAt, so they
 * agree on what counts as one.
 */
#include "platform/ui/Keys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

#include <set>

namespace ui {

namespace {

// Claims Enter and Esc for an open list before the window's shortcuts are tried.
class ListKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Accepting this event makes Qt deliver the key as an ordinary press instead of running a
        // shortcut; returning false still lets the view see it.
        if (event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier, which must not count as a modifier here.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter))
            event->accept();
        return false;
    }
};

// Where the mnemonic's "&" stands in a caption ("&&" is a plain ampersand); -1 when none.
qsizetype mnemonicAt(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&')) continue;
        if (caption.at(i + 1) != QLatin1Char('&')) return i;
        // Skips the second half of a "&&" pair: "A&&B&C" gives 4, the mark before C. A lone "&" at
        // the end marks nothing.
        ++i;
    }
    return -1;
}

} // namespace

void keepListKeys(QComboBox* box)
{
    // The view owns the filter, so both go together; a view set later needs another call.
    box->view()->installEventFilter(new ListKeys(box->view()));
}

QChar mnemonicOf(const QString& caption)
{
    const qsizetype at = mnemonicAt(caption);
    return at < 0 ? QChar() : caption.at(at + 1).toLower();
}

QString withFreeMnemonic(const QString& caption, const QStringList& others)
{
    const qsizetype at = mnemonicAt(caption);
    if (at < 0) return caption;
    std::set<char16_t> taken;
    for (const QString& o : others)
        if (const QChar m = mnemonicOf(o); !m.isNull()) taken.insert(m.unicode());
    if (!taken.contains(caption.at(at + 1).toLower().unicode())) return caption;
    QString plain = caption;
    plain.remove(at, 1);
    // With the mark removed, the old mnemonic letter stands at index at, so the search starts one
    // further. "&Sair" beside "&Salvar" and "&Abrir" passes over the taken "a" and becomes
    // "Sa&ir".
    for (qsizetype i = at + 1; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (!c.isLetterOrNumber() || taken.contains(c.toLower().unicode())) continue;
        return plain.left(i) + QLatin1Char('&') + plain.mid(i);
    }
    return caption;
}

QChar keyChar(const QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab: return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    default: break;
    }
    // Ctrl+C gives 67 - 65 + 1 = 3. With Alt held as well, the next test returns a null character.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    if (mods & (Qt::ControlModifier | Qt::MetaModifier)) return {};
    const QString text = event.text();
    if (text.size() == 1 && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127) return text.at(0);
    return {};
}

} // namespace ui
