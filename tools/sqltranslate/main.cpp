// sqltranslate: reads one statement of the ERP's Oracle dialect on standard input and
// prints its PostgreSQL text, followed by the parameter list as comment lines. A
// statement the translator refuses prints the error and exits with status 1.
#include "platform/sql/Translator.h"

#include <iostream>
#include <iterator>
#include <string>

int main()
{
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    try {
        const sql::Translation t = sql::translate(text);
        std::cout << t.text << "\n";
        for (size_t i = 0; i < t.params.size(); ++i) {
            std::cout << "-- $" << (i + 1) << ": ";
            if (t.params[i].literal) std::cout << "(literal)";
            else std::cout << ":" << t.params[i].name;
            std::cout << "\n";
        }
        return 0;
    } catch (const sql::TranslateError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
