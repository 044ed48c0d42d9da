// The entity codec and the text tools built on it, over arbitrary text.
#include "fuzzsupport.h"

#include <Orvelle/core/tools.h>

#include <QString>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = FuzzSupport::textFromBytes(data, size);

    const QString resolved = Orvelle::resolveEntities(text);
    // A reference is never shorter than the one or two characters it stands for.
    if (resolved.size() > text.size())
        FuzzSupport::fail(u"resolving made the text longer"_s, text);
    if (!text.contains(u'&') && resolved != text)
        FuzzSupport::fail(u"text without references changed"_s, text);
    // Escaping inserts only references the codec knows, so resolving undoes it exactly.
    if (Orvelle::resolveEntities(Orvelle::escapeSpecialCharacters(text)) != text.trimmed())
        FuzzSupport::fail(u"escape then resolve is not the trimmed text"_s, text);
    if (Orvelle::isHtml(text) != Orvelle::stringContainsMarkup(text))
        FuzzSupport::fail(u"isHtml and stringContainsMarkup disagree"_s, text);

    // Calls into the library cannot be dropped by the optimiser; only crashes matter here.
    Orvelle::htmlToPlainText(text);
    Orvelle::plainTextToHtml(text);
    Orvelle::convertNewlines(text);
    Orvelle::normalize(text);
    for (const bool cdata : { false, true }) {
        for (const bool markup : { false, true })
            Orvelle::normalize(text, cdata, markup);
    }
    return 0;
}
