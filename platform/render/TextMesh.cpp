/*
 * Registers the text mesh under its kind name, binding its text and colour as plain members rather
 * than through setters.
 */
#include "platform/render/TextMesh.h"

#include "platform/engine/ComponentKinds.h"
#include "platform/engine/Fields.h"

namespace engine {

namespace {
const DeclareKind<TextMesh> kTextMeshKind("TextMesh",
                                          Fields<TextMesh>().Add<&TextMesh::text>("text").Add<&TextMesh::color>("color").table);
}  // namespace

TextMesh::~TextMesh() = default;

}  // namespace engine
