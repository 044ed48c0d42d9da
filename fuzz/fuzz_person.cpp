// personFromString over arbitrary text.
#include "fuzzsupport.h"

#include <Orvelle/core/tools.h>
#include <Orvelle/model/person.h>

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
    const Orvelle::PersonPtr person = Orvelle::personFromString(text);
    // Must come first, since everything below dereferences the pointer; fail() aborts and does not
    // return.
    if (!person)
        FuzzSupport::fail(u"null pointer"_s, text);
    if (!person->uri().isNull())
        FuzzSupport::fail(u"a uri from free text"_s, text);
    const QString name = person->name();
    const QString email = person->email();
    // A QString can be empty without being null. Absent parts must be null, because callers tell
    // them apart with isNull().
    if ((name.isEmpty() && !name.isNull()) || (email.isEmpty() && !email.isNull()))
        FuzzSupport::fail(u"empty instead of null"_s, text);
    // A name alone or an e-mail alone is enough to make the person non-null; only when both are
    // missing may isNull() be true.
    if (person->isNull() != (name.isNull() && email.isNull()))
        FuzzSupport::fail(u"null flag disagrees with the values"_s, text);
    if (email.contains(u'(') || email.contains(u')'))
        FuzzSupport::fail(u"parentheses left in the e-mail"_s, text);
    // Runs for null persons too, so the dump must be closed even when it has no values to show.
    if (!person->debugInfo().endsWith(u"# Person end ######################\n"_s))
        FuzzSupport::fail(u"dump not framed"_s, text);
    return 0;
}
