#include "videoclient/LibLoginAnswer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mxml.h>

namespace
{

// The first text node (its first word) of the first element of this name below the root.
bool firstWord(mxml_node_t* tree, const char* name, char* out, std::size_t capacity)
{
    mxml_node_t* element = mxmlFindElement(tree, tree, name, nullptr, nullptr, MXML_DESCEND);
    if (!element) {
        return false;
    }
    out[0] = '\0';
    for (mxml_node_t* child = mxmlGetFirstChild(element); child;
         child = mxmlGetNextSibling(child)) {
        if (mxmlGetType(child) == MXML_TEXT) {
            const char* text = mxmlGetText(child, nullptr);
            std::snprintf(out, capacity, "%s", text ? text : "");
            break;
        }
    }
    return true;
}

} // namespace

int Lib_ReadLoginAnswer(const char* body, LibLoginAnswer* answer)
{
    if (!body || !answer) {
        return -1;
    }
    std::memset(answer, 0, sizeof *answer);
    // The answer is read under a node of our own: the reader leaves the element it was
    // reading attached there when the text breaks off, and deleting our node frees it too.
    mxml_node_t* tree = mxmlNewElement(MXML_NO_PARENT, "answer");
    if (!tree) {
        return -1;
    }
    if (!mxmlLoadString(tree, body, MXML_NO_CALLBACK)) {
        mxmlDelete(tree);
        return -1;
    }
    int result = -1;
    mxml_node_t* element = mxmlFindElement(tree, tree, "result", nullptr, nullptr, MXML_DESCEND);
    const char* code = element ? mxmlElementGetAttr(element, "code") : nullptr;
    if (code) {
        std::snprintf(answer->code, sizeof answer->code, "%s", code);
        if (std::strcmp(answer->code, "0") != 0) {
            result = static_cast<int>(std::strtol(answer->code, nullptr, 10));
        } else if (firstWord(tree, "DomainID", answer->domainId, sizeof answer->domainId) &&
                   firstWord(tree, "AreaID", answer->areaId, sizeof answer->areaId)) {
            result = 0;
        }
    }
    mxmlDelete(tree);
    return result;
}
