#ifndef ORVELLE_HTML_POLICY_P_H
#define ORVELLE_HTML_POLICY_P_H

#include <Orvelle/html/policy.h>

#include <QHash>
#include <QSet>
#include <QString>

namespace Orvelle::Html {

class PolicyPrivate
{
public:
    QSet<QString> elements;
    QHash<QString, QSet<QString>> attributes; // by element; "*" for every element
    QSet<QString> schemes;
    QSet<QString> iframeHosts;
    QString iframeSandbox;
    QSet<QString> cssProperties;
    bool dataImages = false;
    bool svg = false;
    bool mathMl = false;
};

class PolicyAccess
{
public:
    static const PolicyPrivate &of(const Policy &policy) { return *policy.d; }
};

/// Elements dropped with everything inside them, whatever the policy says.
bool isDroppedWithContent(const QString &name);
/// Elements no policy keeps: the above, forms and their controls, document-level elements.
bool isNeverAllowed(const QString &name);
/// Attributes no policy keeps.
bool isForbiddenAttribute(const QString &name);
/// Attributes whose value is one URL (srcset, a list of them, is apart).
bool isUrlAttribute(const QString &name);

} // namespace Orvelle::Html

#endif
