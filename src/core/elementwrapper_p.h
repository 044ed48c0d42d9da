#ifndef ORVELLE_CORE_ELEMENTWRAPPER_P_H
#define ORVELLE_CORE_ELEMENTWRAPPER_P_H

#include <Orvelle/core/elementwrapper.h>
#include "core/xmltree_p.h"

#include <memory>

namespace Orvelle {

// Wrappers over an element of a compact tree: they answer from the tree, and build the DOM
// element (once for the whole document, on any thread) only where one is handed out.
class ElementWrapperInternal
{
public:
    // A null `element` gives a null wrapper. `tree` is the tree `element` belongs to, kept
    // alive by the wrapper.
    static ElementWrapper onTree(const XmlElement &element,
                                 const std::shared_ptr<const XmlTree> &tree);
    // The tree element a wrapper stands on; null for a wrapper over a DOM element.
    static XmlElement treeElement(const ElementWrapper &wrapper);
};

} // namespace Orvelle

#endif
