// SPDX-License-Identifier: GPL-3.0-or-later
// Detail lines (LiesAllesNeu): NameWithSize(path, size, 255), two blanks, the write time,
// two blanks, the attribute letters; the walk writes them in list order of whole lines.

#include "FolderSearch.h"
#include "WalkPolicies.h"
#include "WalkText.h"

#include <algorithm>

namespace listavo {

namespace {

class FileDetailsPolicy final : public WalkPolicy {
public:
    FileDetailsPolicy(bool relative, std::vector<std::string> alsoSorted)
        : relative_(relative), alsoSorted_(std::move(alsoSorted)) {}

    WalkNeeds needs() const override {
        WalkNeeds n;
        n.files = true;
        n.status = kStatusSize | kStatusMtime | kStatusMode;
        n.relativePrefix = relative_;
        n.sortedLines = true;
        n.alsoSorted = alsoSorted_;
        return n;
    }

    void format(const WalkFolder& folder, FolderText& out) const override {
        const std::string_view prefix = folder.prefix;
        const bool prefixPlain = IsPlainAscii(prefix);
        out.text.reserve(folder.files.size() * 300);
        out.lineEnds.reserve(folder.files.size());
        out.fast.reserve(folder.files.size());
        std::string scratch;
        for (const WalkFile& f : folder.files) {
            const size_t start = out.text.size();
            const std::string time = FileTimeText(f.status.mtime);
            if (f.plain && prefixPlain) {
                // NameWithSize for a path of one byte per character, written in place.
                out.text += prefix;
                out.text.append(f.name);
                const size_t len = out.text.size() - start;
                if (len < 255)
                    out.text.append(255 - len, ' ');
                const size_t width = std::max<size_t>(len, 255);
                const std::string d = IntToDottedStr(f.status.size);
                out.text.replace(start + width - 1 - d.size(), d.size(), d);
            } else {
                scratch = prefix;
                AppendDisplayName(scratch, f.name);
                out.text += NameWithSize(scratch, f.status.size, 255);
            }
            out.text += "  ";
            out.text += time;
            out.text += "  ";
            out.text += AttrToStr(AttributesOf(f.name, f.status.mode));
            out.text += '\n';
            out.lineEnds.push_back(out.text.size());
            // The line from the folder's prefix on takes the list order's fast path when
            // its name and time do (the rest is blanks, digits, dots and letters).
            out.fast.push_back(f.plain && IsPlainAscii(time));
        }
        out.lines = folder.files.size();
        out.files = out.lines;
    }

private:
    bool relative_;
    std::vector<std::string> alsoSorted_;
};

} // namespace

std::unique_ptr<WalkPolicy> MakeFileDetailsPolicy(const PolicySettings& settings) {
    return std::make_unique<FileDetailsPolicy>(settings.relative, settings.alsoSorted);
}

} // namespace listavo
