// SPDX-License-Identifier: GPL-3.0-or-later
#include "NamespaceTexts.h"

#include <QCoreApplication>

#include <vector>

namespace listavo {

// Looks up the namespace's texts in the installed translations at each call, and fills "%1" to
// "%9" with arguments in the second form.
std::string NamespaceText(const char* source) {
    return QCoreApplication::translate(kNamespaceContext, source).toStdString();
}

std::string NamespaceText(const char* source, std::initializer_list<std::string> args) {
    const std::string text = NamespaceText(source);
    const std::vector<std::string> values(args);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // One pass, so an argument that itself holds "%2" is not replaced again.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // "%1" is index 0. A number without an argument stays as it is: with two arguments,
            // "%3" is copied literally.
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace listavo
