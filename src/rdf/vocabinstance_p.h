#ifndef ORVELLE_RDF_VOCABINSTANCE_P_H
#define ORVELLE_RDF_VOCABINSTANCE_P_H

#include <QCoreApplication>

namespace Orvelle::RDF {

// The one instance of `Vocab`, made on first use and deleted with the application object.
template <typename Vocab> Vocab *vocabInstance()
{
    static Vocab *instance = nullptr;
    if (!instance) {
        instance = new Vocab;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return instance;
}

} // namespace Orvelle::RDF

#endif
