/*
 * Builds the list of factories that turn a catalog record into an engine asset, one entry per type
 * name. Most factories make an empty object, name it and let a static field table fill it from the
 * record's members; textures are read member by member, and timelines go to their own reader. The
 * tables map a member name either to a data field or to a setter function, and each is built on
 * first use and then shared by later loads. Bad values surface as FormatError with text naming the
 * kind of asset.
 */
#include "platform/catalog/EngineAssets.h"

#include "platform/catalog/Format.h"
#include "platform/engine/Animation.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/timeline/Record.h"

namespace engine {
template <>
struct RecordFields<skeleton::SkeletonData> {
  static const FieldTable& Fields() {
    static const FieldTable t = engine::Fields<skeleton::SkeletonData>()
                                    .Add<&skeleton::SkeletonData::x>("x")
                                    .Add<&skeleton::SkeletonData::y>("y")
                                    .Add<&skeleton::SkeletonData::width>("width")
                                    .Add<&skeleton::SkeletonData::height>("height")
                                    .Add<&skeleton::SkeletonData::animations>("animations")
                                    .table;
    return t;
  }
};
}  // namespace engine

namespace catalog {

namespace {

using engine::FieldContext;
using engine::Fields;
using nlohmann::json;

// The record's members but "type", which every record has.
json Members(const json& record) {
  json m = record;
  m.erase("type");
  return m;
}

// Reads the record's members into `obj` by `table`; a value that does not fit fails the load.
template <class T>
void ReadInto(T& obj, const engine::FieldTable& table, const json& record, FieldContext& ctx, const std::string& where) {
  // Whatever the table or a setter throws is rethrown as one error type with the asset in front: a
  // bad clip called walk gives a text starting "animation clip walk: ". The object may be half
  // filled by then; the factories hold it in a local, so it is destroyed as the exception leaves
  // them.
  try {
    table.Read(&obj, Members(record), ctx);
  } catch (const std::exception& e) {
    throw FormatError(where + ": " + e.what());
  }
}

// This and the next functions let one record member drive many setter calls. With "floats" as
// {"a": 0.5, "b": 2}, the table passes the whole map and SetFloat runs for a and then b, in the
// map's name order.
void SetFloats(engine::Material& m, std::map<std::string, float> v) {
  for (auto& [name, f] : v) m.SetFloat(name, f);
}
void SetColors(engine::Material& m, std::map<std::string, engine::Color> v) {
  for (auto& [name, c] : v) m.SetColor(name, c);
}
void SetVectors(engine::Material& m, std::map<std::string, engine::Vector4> v) {
  for (auto& [name, x] : v) m.SetVector(name, x);
}
void SetTextures(engine::Material& m, std::map<std::string, engine::Texture*> v) {
  for (auto& [name, t] : v) m.SetTexture(name, t);
}
// Keywords are switched on one by one; a record has no way here to switch one off.
void SetKeywords(engine::Material& m, std::vector<std::string> v) {
  for (auto& k : v) m.EnableKeyword(k);
}

const engine::FieldTable& MaterialRecord() {
  static const engine::FieldTable t = Fields<engine::Material>()
                                          .Add<&engine::Material::SetShader>("shader")
                                          .Add<&engine::Material::SetMainTexture>("mainTexture")
                                          .Add<&engine::Material::SetMainColor>("color")
                                          .Add<&SetFloats>("floats")
                                          .Add<&SetColors>("colors")
                                          .Add<&SetVectors>("vectors")
                                          .Add<&SetTextures>("textures")
                                          .Add<&SetKeywords>("keywords")
                                          .table;
  return t;
}

// These entries write straight to the mesh's data members, with no setter that could compare one
// array with another. The Mesh factory therefore checks the triangles once all members are in.
const engine::FieldTable& MeshRecord() {
  static const engine::FieldTable t = Fields<engine::Mesh>()
                                          .Add<&engine::Mesh::vertices>("vertices")
                                          .Add<&engine::Mesh::uv>("uv")
                                          .Add<&engine::Mesh::uv2>("uv2")
                                          .Add<&engine::Mesh::colors32>("colors32")
                                          .Add<&engine::Mesh::triangles>("triangles")
                                          .table;
  return t;
}

void SetLength(engine::AnimationClip& c, float seconds) {
  // Written as a negated >= so that NaN is refused along with negative numbers; a plain seconds <
  // 0 would let NaN through. Zero is accepted.
  if (!(seconds >= 0)) throw engine::FieldError("a length of 0 seconds or more expected");
  c.SetLength(seconds);
}

const engine::FieldTable& ClipRecord() {
  static const engine::FieldTable t = Fields<engine::AnimationClip>().Add<&SetLength>("length").table;
  return t;
}

}  // namespace

// Each call makes a new list, which the caller owns. The factories capture nothing, so they can
// outlive this call; what they need comes in as arguments or from the static tables.
std::vector<std::pair<std::string, AssetFactory>> EngineAssetTypes() {
  std::vector<std::pair<std::string, AssetFactory>> out;
  out.emplace_back("Texture2D", [](const std::string& name, const json& r, FieldContext&) {
    const std::string where = "texture " + name;
    const int w = static_cast<int>(RecordInt(r, "width", where, 0));
    const int h = static_cast<int>(RecordInt(r, "height", where, 0));
    // A side of 16384 passes and 16385 fails. The test comes before the payload is read and the
    // texture is made, so an oversized record costs neither.
    if (w > 16384 || h > 16384) throw FormatError(where + ": too large");
    auto it = r.find("format");
    // An absent "format" falls back to RGBA32, but one that is present must be a string: null or a
    // number fails the load.
    if (it != r.end() && !it->is_string()) throw FormatError(where + ": \"format\" must be a string");
    auto t = std::make_unique<engine::Texture2D>(w, h, it != r.end() ? it->get<std::string>() : "RGBA32",
                                                 RecordPayload(r, "data", where));
    t->SetName(name);
    return t;
  });
  out.emplace_back("Material", [](const std::string& name, const json& r, FieldContext& ctx) {
    // Starts without a shader; the record's "shader" member supplies it through SetShader.
    auto m = std::make_unique<engine::Material>(nullptr);
    m->SetName(name);
    ReadInto(*m, MaterialRecord(), r, ctx, "material " + name);
    return m;
  });
  out.emplace_back("Mesh", [](const std::string& name, const json& r, FieldContext& ctx) {
    auto m = std::make_unique<engine::Mesh>();
    m->SetName(name);
    const std::string where = "mesh " + name;
    ReadInto(*m, MeshRecord(), r, ctx, where);
    try {
      // Runs after ReadInto has returned, outside its error handling, so it needs its own
      // conversion to FormatError.
      m->SetTriangles(m->triangles);  // checked against the vertices, whatever order they came in
    } catch (const std::exception& e) {
      throw FormatError(where + ": " + e.what());
    }
    return m;
  });
  out.emplace_back("AnimationClip", [](const std::string& name, const json& r, FieldContext& ctx) {
    auto c = std::make_unique<engine::AnimationClip>(name, 0.0f);
    ReadInto(*c, ClipRecord(), r, ctx, "animation clip " + name);
    return c;
  });
  out.emplace_back("SkeletonDataAsset", [](const std::string& name, const json& r, FieldContext& ctx) {
    // Filled as a plain value first and moved into the asset when complete, so a bad record fails
    // before any asset exists.
    skeleton::SkeletonData data;
    ReadInto(data, engine::RecordFields<skeleton::SkeletonData>::Fields(), r, ctx, "skeleton data " + name);
    auto a = std::make_unique<skeleton::SkeletonDataAsset>(std::move(data));
    a->SetName(name);
    return a;
  });
  out.emplace_back(timeline::TimelineAsset::kType, [](const std::string& name, const json& r, FieldContext& ctx) {
    // The timeline reader gets the name and does its own reading, without ReadInto. Its
    // RecordError becomes a FormatError like the other types' errors; exceptions of unrelated
    // types pass through unchanged.
    try {
      return timeline::ReadTimelineAsset(name, r, ctx);
    } catch (const timeline::RecordError& e) {
      throw FormatError(std::string("timeline ") + e.what());
    }
  });
  return out;
}

}  // namespace catalog
