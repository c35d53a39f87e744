#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>

#include <algorithm>

// The optional translation file of the widget toolkit's built-in texts (context menus of
// edits, standard buttons, dialogs), "traducaodevexpress.ini" beside the host's program.
//
// Format: one INI section per language, in the order the file lists them; each entry
// "Context|Source text=Translation", where Context is the toolkit's translation context
// (QLineEdit, QPlatformTheme, QDialogButtonBox, ...). In keys and values \t, \n, \=, \|
// and \\ stand for a tab, a line break, "=", "|" and a backslash. Lines starting with ";"
// or "#" are comments.
class TraducaoToolkit : public QTranslator {
public:
    // Parses the file; throws std::runtime_error with a message when it cannot be read or
    // a line is malformed.
    void carregar(const QString& path);
    QStringList idiomas() const { return names_; }
    // Selects a language by index (counting from 0); -1 selects none.
    void selecionar(int index) { current_ = (index >= 0 && index < names_.size()) ? index : -1; }
    int selecionado() const { return current_; }
    // The language the library uses: the file's second one (index 1), limited to the
    // languages the file has (the only one; none when the file lists none).
    void selecionarPadrao() { selecionar(std::min<int>(1, static_cast<int>(names_.size()) - 1)); }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return current_ < 0; }

private:
    QStringList names_;
    QList<QHash<QString, QString>> tables_;
    int current_ = -1;
};
