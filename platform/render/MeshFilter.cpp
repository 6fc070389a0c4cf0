/*
 * Exposes the mesh reference to a visitor as "mesh".
 */
#include "platform/render/MeshFilter.h"

namespace zen::render {

void MeshFilter::Fields(engine::FieldVisitor& v) { v.Field("mesh", mesh); }

}  // namespace zen::render
