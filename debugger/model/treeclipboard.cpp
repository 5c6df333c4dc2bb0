// The tree's private clipboard.
#include "programtree.h"
#include "treerecords.h"

void RyTree::clearClipboard()
{
    freeBlock(clipboardBlock);
    freeOperation(clipboardOperation);
    freeParameter(clipboardParameter);
    clipboardBlock = nullptr;
    clipboardOperation = nullptr;
    clipboardParameter = nullptr;
}
