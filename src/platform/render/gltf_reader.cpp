// The one place the glTF library is included; the rest of the engine sees
// ModelData.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "platform/render/skinned_model.h"

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace qv {

namespace {

namespace tg = tinygltf;

// Thrown by fail() from any depth of the reading code and caught in readGltfModel(), which copies
// the message into its error. It does not derive from std::exception, so a handler for that type
// would not take it.
struct Fault {
  std::string what;
};

[[noreturn]] void fail(std::string what) {
  throw Fault{std::move(what)};
}

// The bytes of one accessor element by element, checked against its view
// and buffer, so a short or lying file is refused instead of read past.
class AccessorReader {
 public:
  // The accessor is checked once, here. get() and index() make no checks of their own, so callers
  // must keep i below count() and c below components(). The reader keeps pointers into the model,
  // which must outlive it.
  AccessorReader(const tg::Model& model, int index, std::string_view what) {
    if (index < 0 || std::size_t(index) >= model.accessors.size())
      fail(std::string(what) + ": no accessor " + std::to_string(index));
    const tg::Accessor& a = model.accessors[std::size_t(index)];
    accessor_ = &a;
    components_ = tg::GetNumComponentsInType(std::uint32_t(a.type));
    int size = tg::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    if (components_ <= 0 || size <= 0)
      fail(std::string(what) + ": accessor " + std::to_string(index) + " has an unknown type");
    componentSize_ = std::size_t(size);
    count_ = a.count;
    if (a.sparse.isSparse)
      fail(std::string(what) + ": sparse accessors are not supported");
    if (a.bufferView < 0 || std::size_t(a.bufferView) >= model.bufferViews.size())
      fail(std::string(what) + ": accessor " + std::to_string(index) + " has no buffer view");
    const tg::BufferView& v = model.bufferViews[std::size_t(a.bufferView)];
    if (v.buffer < 0 || std::size_t(v.buffer) >= model.buffers.size())
      fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
    const std::vector<unsigned char>& buffer = model.buffers[std::size_t(v.buffer)].data;
    std::size_t element = componentSize_ * std::size_t(components_);
    // A stride of zero means the elements are packed with no gap between them.
    stride_ = v.byteStride ? v.byteStride : element;
    // The last element needs only its own size, not a full stride: three float VEC3s at stride 16
    // need 2 * 16 + 12 = 44 bytes past the accessor's offset.
    std::size_t need = count_ == 0 ? 0 : a.byteOffset + stride_ * (count_ - 1) + element;
    if (v.byteOffset > buffer.size() || v.byteLength > buffer.size() - v.byteOffset ||
        need > v.byteLength)
      fail(std::string(what) + ": truncated (accessor " + std::to_string(index) +
           " reaches past its buffer)");
    base_ = buffer.data() + v.byteOffset + a.byteOffset;
  }

  std::size_t count() const { return count_; }
  int components() const { return components_; }
  int type() const { return accessor_->type; }

  // Component c of element i as a float, normalised integers to [0, 1].
  float get(std::size_t i, int c) const {
    const unsigned char* p = base_ + i * stride_ + std::size_t(c) * componentSize_;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied with memcpy because offset and stride come from the file and may leave the value
        // unaligned.
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return accessor_->normalized ? *p / 255.0f : float(*p);
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t u;
        std::memcpy(&u, p, 2);
        return accessor_->normalized ? u / 65535.0f : float(u);
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        return float(u);
      }
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        std::int8_t s;
        std::memcpy(&s, p, 1);
        // Signed normalised values span [-1, 1]. -128 / 127 is about -1.008, so the clamp brings
        // it to -1, the same as -127.
        return accessor_->normalized ? std::max(s / 127.0f, -1.0f) : float(s);
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t s;
        std::memcpy(&s, p, 2);
        return accessor_->normalized ? std::max(s / 32767.0f, -1.0f) : float(s);
      }
      default:
        return 0;
    }
  }

  // Reads the integer directly instead of through get(), because a float cannot hold every integer
  // above 16777216 and the corners of a very large mesh would land on the wrong vertices.
  std::uint32_t index(std::size_t i) const {
    const unsigned char* p = base_ + i * stride_;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t u;
        std::memcpy(&u, p, 2);
        return u;
      }
      default: {
        std::uint32_t u;
        std::memcpy(&u, p, 4);
        return u;
      }
    }
  }

  // Callers that read a fixed number of components call this first; on a narrower type get() would
  // step into the next element, or past the last one.
  void expect(int type, std::string_view what) const {
    if (accessor_->type != type)
      fail(std::string(what) + ": accessor of the wrong type");
  }

 private:
  const tg::Accessor* accessor_ = nullptr;
  const unsigned char* base_ = nullptr;
  std::size_t count_ = 0, stride_ = 0, componentSize_ = 0;
  int components_ = 0;
};

// Mirror in x: right-handed glTF into the engine's left-handed space.
Vec3 mirror(Vec3 v) {
  return {-v.x, v.y, v.z};
}
// Mirroring x reverses turns about y and z and keeps those about x. A quarter turn about y, (0,
// 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quat mirror(Quat q) {
  return {q.x, -q.y, -q.z, q.w};
}

// Computes S * a * S with S = diag(-1, 1, 1, 1): a point goes back to glTF space, through a, and
// into engine space again. Entries with x as just one of row and column change sign, the x
// translation among them, while m[0] is negated twice and stays.
Affine mirror(const Affine& a) {
  Affine r = a;
  const float s[4] = {-1, 1, 1, 1};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c)
      r.m[row * 4 + c] = a.m[row * 4 + c] * s[row] * s[c];
  return r;
}

// glTF writes matrices column by column.
Affine fromColumns(const double* m) {
  // The source keeps its translation in m[12], m[13] and m[14], which land in column 3 at a.m[3],
  // a.m[7] and a.m[11]. The source's fourth row is dropped, so the matrix has to be affine.
  Affine a;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c)
      a.m[row * 4 + c] = float(m[c * 4 + row]);
  return a;
}

// Gives the node's local pose still in glTF space; mirroring is left to the caller. A full matrix
// takes precedence over the separate fields, and a field the node lacks keeps the default of
// JointPose.
JointPose nodePose(const tg::Node& n) {
  JointPose p;
  if (n.matrix.size() == 16) {
    // Decomposed: translation, then the columns' lengths and the rotation they leave.
    const double* m = n.matrix.data();
    p.translation = {float(m[12]), float(m[13]), float(m[14])};
    Vec3 c[3];
    for (int i = 0; i < 3; ++i) {
      c[i] = {float(m[i * 4]), float(m[i * 4 + 1]), float(m[i * 4 + 2])};
      float len = c[i].magnitude();
      (i == 0 ? p.scale.x : i == 1 ? p.scale.y : p.scale.z) = len;
      // A column of zero length is left alone, since dividing by it would put infinities or NaN
      // into the rotation.
      if (len > 0)
        c[i] = c[i] * (1 / len);
    }
    // Turns the unit columns into a quaternion, choosing the branch whose divisor is well away
    // from zero. A positive trace means w is large enough: the identity has trace 3, so s =
    // sqrt(4) * 2 = 4, w = 1 and the rest are 0.
    float trace = c[0].x + c[1].y + c[2].z;
    Quat q;
    if (trace > 0) {
      float s = std::sqrt(trace + 1) * 2;
      q = {(c[1].z - c[2].y) / s, (c[2].x - c[0].z) / s, (c[0].y - c[1].x) / s, s / 4};
    } else if (c[0].x > c[1].y && c[0].x > c[2].z) {
      // A half turn about x has the diagonal 1, -1, -1 and w = 0, so dividing by w is not
      // possible. Here s = sqrt(4) * 2 = 4 and x = 1. The next two branches do the same for y and
      // z.
      float s = std::sqrt(1 + c[0].x - c[1].y - c[2].z) * 2;
      q = {s / 4, (c[1].x + c[0].y) / s, (c[2].x + c[0].z) / s, (c[1].z - c[2].y) / s};
    } else if (c[1].y > c[2].z) {
      float s = std::sqrt(1 + c[1].y - c[0].x - c[2].z) * 2;
      q = {(c[1].x + c[0].y) / s, s / 4, (c[2].y + c[1].z) / s, (c[2].x - c[0].z) / s};
    } else {
      float s = std::sqrt(1 + c[2].z - c[0].x - c[1].y) * 2;
      q = {(c[2].x + c[0].z) / s, (c[2].y + c[1].z) / s, s / 4, (c[0].y - c[1].x) / s};
    }
    p.rotation = q.normalized();
    return p;
  }
  if (n.translation.size() == 3)
    p.translation = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.rotation.size() == 4)
    p.rotation =
        Quat{float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])}
            .normalized();
  if (n.scale.size() == 3)
    p.scale = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  return p;
}

Affine nodeLocal(const tg::Node& n) {
  JointPose p = nodePose(n);
  return Affine::trs(p.translation, p.rotation, p.scale);
}

// Turns a parsed model into ModelData. The methods share parentOf, jointOf and skin, and write to
// out as they go, so a fail() halfway leaves out partly filled and readGltfModel() empties it.
struct Reader {
  const tg::Model& model;
  ModelData& out;
  std::vector<int> parentOf;  // per node
  std::vector<int> jointOf;   // per node, -1 outside the skin
  int skin = -1;

  // The order matters. parentOf must be complete and free of loops before nodeWorld() climbs it,
  // readMeshes() checks against the skin and the materials, readClips() needs jointOf, and
  // computeBounds() poses the finished vertices with the finished clips.
  void run() {
    parentOf.assign(model.nodes.size(), -1);
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      for (int c : model.nodes[n].children) {
        // A node may have one parent at most, so a child that another node has claimed is refused,
        // as is a node that lists itself.
        if (c < 0 || std::size_t(c) >= model.nodes.size() || parentOf[std::size_t(c)] >= 0 ||
            std::size_t(c) == n)
          fail("node " + std::to_string(n) + " has a bad child " + std::to_string(c));
        parentOf[std::size_t(c)] = int(n);
      }
    }
    checkAcyclic();
    readSkin();
    readMaterials();
    readMeshes();
    readClips();
    computeBounds();
  }

  // Single parents still allow a ring, such as node 0 under node 1 under node 0. In a tree the
  // climb to the root takes fewer steps than there are nodes, so a longer climb proves a ring.
  // Without this check the later walks up parentOf would not end.
  void checkAcyclic() {
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      std::size_t steps = 0;
      for (int p = parentOf[n]; p >= 0; p = parentOf[std::size_t(p)]) {
        if (++steps > model.nodes.size())
          fail("the node tree has a loop");
      }
    }
  }

  // Multiplies local transforms from the node up to its root with each parent on the left, so the
  // child's own transform is applied first. The result is in glTF space, and callers mirror
  // afterwards.
  Affine nodeWorld(int node) const {
    Affine m = nodeLocal(model.nodes[std::size_t(node)]);
    for (int p = parentOf[std::size_t(node)]; p >= 0; p = parentOf[std::size_t(p)])
      m = nodeLocal(model.nodes[std::size_t(p)]) * m;
    return m;
  }

  void readSkin() {
    // In a file without a skin these entries stay -1, as does skin. readWeights() then returns at
    // once and readClips() adds no channels.
    jointOf.assign(model.nodes.size(), -1);
    Skeleton& s = out.skeleton;
    if (model.skins.empty()) {
      // A rigid model: one joint that never moves.
      s.names = {"root"};
      s.parents = {-1};
      s.rest = {JointPose{}};
      s.inverseBind = {Affine{}};
      s.order = {0};
      return;
    }
    if (model.skins.size() > 1)
      fail("more than one skin (" + std::to_string(model.skins.size()) + ")");
    skin = 0;
    const tg::Skin& k = model.skins[0];
    if (k.joints.empty())
      fail("skin with no joints");
    if (k.joints.size() > std::size_t(Skeleton::kMaxJoints))
      fail("too many joints (" + std::to_string(k.joints.size()) + " > " +
           std::to_string(Skeleton::kMaxJoints) + ")");
    // jointOf is filled for the whole skin before any parent is looked up, because a skin may list
    // a child ahead of its parent. A node listed twice is refused, since it can hold just one
    // joint number.
    for (std::size_t j = 0; j < k.joints.size(); ++j) {
      int node = k.joints[j];
      if (node < 0 || std::size_t(node) >= model.nodes.size() || jointOf[std::size_t(node)] >= 0)
        fail("skin joint " + std::to_string(j) + " names a bad node");
      jointOf[std::size_t(node)] = int(j);
    }
    std::size_t count = k.joints.size();
    s.names.resize(count);
    s.parents.assign(count, -1);
    s.rest.resize(count);
    s.inverseBind.assign(count, Affine{});
    int topNode = -1;
    for (std::size_t j = 0; j < count; ++j) {
      const tg::Node& node = model.nodes[std::size_t(k.joints[j])];
      s.names[j] = node.name;
      JointPose p = nodePose(node);
      // Scale is not mirrored: negating x on both sides of a scale along the axes gives the same
      // scale back.
      s.rest[j] = {mirror(p.translation), mirror(p.rotation), p.scale};
      int parent = parentOf[std::size_t(k.joints[j])];
      // The nearest ancestor that is a joint; what lies between is baked in.
      while (parent >= 0 && jointOf[std::size_t(parent)] < 0) {
        if (topNode < 0)
          topNode = parent;
        parent = parentOf[std::size_t(parent)];
      }
      s.parents[j] = parent >= 0 ? jointOf[std::size_t(parent)] : -1;
      // For a joint with no joint above it, the transforms of the plain nodes above it go into the
      // skeleton's root, mirrored like the rest, so an armature node's turn or scale is not lost.
      if (s.parents[j] < 0 && parentOf[std::size_t(k.joints[j])] >= 0)
        s.root = mirror(nodeWorld(parentOf[std::size_t(k.joints[j])]));
    }
    // Without this accessor the identity matrices assigned above stand, which is glTF's own
    // default.
    if (k.inverseBindMatrices >= 0) {
      AccessorReader r(model, k.inverseBindMatrices, "inverse bind matrices");
      r.expect(TINYGLTF_TYPE_MAT4, "inverse bind matrices");
      // Surplus matrices are accepted, and those past the joint count are not read.
      if (r.count() < count)
        fail("inverse bind matrices: fewer than the joints");
      for (std::size_t j = 0; j < count; ++j) {
        double m[16];
        for (int c = 0; c < 16; ++c)
          m[c] = r.get(j, c);
        s.inverseBind[j] = mirror(fromColumns(m));
      }
    }
    // Parents before children.
    std::vector<int> depth(count, 0);
    for (std::size_t j = 0; j < count; ++j)
      for (int p = s.parents[j]; p >= 0; p = s.parents[std::size_t(p)])
        ++depth[j];
    s.order.resize(count);
    for (std::size_t j = 0; j < count; ++j)
      s.order[j] = int(j);
    // Sorted by the number of joint ancestors, with ties left in file order. Parents of 1, -1, 1
    // give depths 1, 0, 1 and the order 1, 0, 2. This lets a single pass over order meet a
    // parent's result before its children need it.
    std::stable_sort(s.order.begin(), s.order.end(),
                     [&](int a, int b) { return depth[std::size_t(a)] < depth[std::size_t(b)]; });
  }

  // A negative index means the material uses no such map and gives an empty Image. A map that is
  // named but cannot be resolved to pixels fails the whole model instead.
  Image image(int textureIndex, const char* what) {
    if (textureIndex < 0)
      return {};
    std::string name = std::string(what) + " texture " + std::to_string(textureIndex);
    if (std::size_t(textureIndex) >= model.textures.size())
      fail("missing texture: " + name);
    int source = model.textures[std::size_t(textureIndex)].source;
    if (source < 0 || std::size_t(source) >= model.images.size())
      fail("missing texture: " + name + " has no image");
    const tg::Image& i = model.images[std::size_t(source)];
    // loadImage() delivers four 8-bit components per pixel, so a 2 by 2 image must hold 16 bytes.
    if (i.image.empty() || i.width <= 0 || i.height <= 0 ||
        i.image.size() != std::size_t(i.width) * std::size_t(i.height) * 4)
      fail("missing texture: " + name + " has no pixels");
    Image img;
    img.width = i.width;
    img.height = i.height;
    img.rgba = i.image;
    return img;
  }

  void readMaterials() {
    for (const tg::Material& m : model.materials) {
      ModelMaterial mm;
      const auto& pbr = m.pbrMetallicRoughness;
      if (pbr.baseColorFactor.size() == 4)
        mm.baseColor = {float(pbr.baseColorFactor[0]), float(pbr.baseColorFactor[1]),
                        float(pbr.baseColorFactor[2]), float(pbr.baseColorFactor[3])};
      if (m.emissiveFactor.size() == 3)
        mm.emissive = {float(m.emissiveFactor[0]), float(m.emissiveFactor[1]),
                       float(m.emissiveFactor[2]), 1};
      mm.baseColorMap = image(pbr.baseColorTexture.index, "base colour");
      mm.normalMap = image(m.normalTexture.index, "normal");
      mm.emissiveMap = image(m.emissiveTexture.index, "emissive");
      // An emissive map with no factor still glows, as exporters mean it.
      if (!mm.emissiveMap.rgba.empty() && mm.emissive.r + mm.emissive.g + mm.emissive.b == 0)
        mm.emissive = {1, 1, 1, 1};
      // Materials are kept in file order without gaps, because primitives refer to them by index.
      out.materials.push_back(std::move(mm));
    }
  }

  // Walks the nodes, not the meshes: a rigid mesh used by two nodes is written twice, once at each
  // place, and a mesh that no node names is left out.
  void readMeshes() {
    for (std::size_t n = 0; n < model.nodes.size(); ++n) {
      const tg::Node& node = model.nodes[n];
      if (node.mesh < 0)
        continue;
      if (std::size_t(node.mesh) >= model.meshes.size())
        fail("node " + std::to_string(n) + " names a missing mesh");
      bool skinned = node.skin >= 0;
      // skin is 0 or -1, so this also refuses a skinned node in a file that has no skin.
      if (skinned && node.skin != skin)
        fail("node " + std::to_string(n) + " names a missing skin");
      if (!skinned && skin >= 0)
        fail("mesh '" + model.meshes[std::size_t(node.mesh)].name + "' is outside the skin");
      // A skinned mesh is in bind space; a rigid one where its node puts it.
      Affine place = skinned ? Affine{} : nodeWorld(int(n));
      for (const tg::Primitive& p : model.meshes[std::size_t(node.mesh)].primitives)
        readPrimitive(p, place, model.meshes[std::size_t(node.mesh)].name);
    }
    if (out.indices.empty())
      fail("no triangles");
  }

  // Appends the primitive's vertices and indices to the arrays shared by the whole model, then a
  // part that names its index range. Its own indices count from 0, so first, the number of
  // vertices already there, is added to each.
  void readPrimitive(const tg::Primitive& p, const Affine& place, const std::string& meshName) {
    std::string where = "mesh '" + meshName + "'";
    // The library uses -1 for a mode that was not set, and glTF's default is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
      fail(where + ": only triangles are drawn");
    auto attribute = [&](const char* name) {
      auto it = p.attributes.find(name);
      return it == p.attributes.end() ? -1 : it->second;
    };
    if (attribute("POSITION") < 0)
      fail(where + ": no POSITION");
    AccessorReader pos(model, attribute("POSITION"), where + " POSITION");
    pos.expect(TINYGLTF_TYPE_VEC3, where + " POSITION");
    std::size_t count = pos.count();
    std::size_t first = out.vertices.size();
    // Indices are stored as 32-bit numbers, so the vertices of all primitives together have to fit
    // that range.
    if (first + count > std::numeric_limits<std::uint32_t>::max())
      fail(where + ": too many vertices");
    out.vertices.resize(first + count);
    for (std::size_t i = 0; i < count; ++i)
      out.vertices[first + i].position =
          mirror(place.transformPoint({pos.get(i, 0), pos.get(i, 1), pos.get(i, 2)}));
    if (int a = attribute("NORMAL"); a >= 0) {
      AccessorReader r(model, a, where + " NORMAL");
      r.expect(TINYGLTF_TYPE_VEC3, where + " NORMAL");
      // Attributes are matched to vertices by position in their arrays, so a different count would
      // leave vertices unfilled or write past them.
      if (r.count() != count)
        fail(where + ": NORMAL count differs from POSITION");
      for (std::size_t i = 0; i < count; ++i)
        out.vertices[first + i].normal =
            mirror(place.transformDirection({r.get(i, 0), r.get(i, 1), r.get(i, 2)}).normalized());
    }
    if (int a = attribute("TEXCOORD_0"); a >= 0) {
      AccessorReader r(model, a, where + " TEXCOORD_0");
      r.expect(TINYGLTF_TYPE_VEC2, where + " TEXCOORD_0");
      if (r.count() != count)
        fail(where + ": TEXCOORD_0 count differs from POSITION");
      // Both glTF and the textures as uploaded put v = 0 at the image's top row.
      for (std::size_t i = 0; i < count; ++i)
        out.vertices[first + i].uv = {r.get(i, 0), r.get(i, 1)};
    }
    readWeights(p, where, first, count, attribute("JOINTS_0"), attribute("WEIGHTS_0"));
    if (attribute("JOINTS_1") >= 0 || attribute("WEIGHTS_1") >= 0)
      checkNoMoreWeights(where, attribute("WEIGHTS_1"), count);

    ModelPart part;
    part.firstIndex = std::uint32_t(out.indices.size());
    // A primitive that names no material has -1 here; it passes the check and stays -1 in the
    // part.
    if (p.material >= int(out.materials.size()))
      fail(where + ": names a missing material " + std::to_string(p.material));
    part.material = p.material;
    auto push = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
      // Compared with the primitive's own count before first is added. With first = 100 and count
      // = 4, index 5 would otherwise become 105 and could pick up a vertex of a later primitive.
      if (a >= count || b >= count || c >= count)
        fail(where + ": an index past its vertices");
      // The mirror turns the winding; swapping two corners turns it back.
      out.indices.insert(out.indices.end(), {std::uint32_t(first + a), std::uint32_t(first + c),
                                             std::uint32_t(first + b)});
    };
    if (p.indices >= 0) {
      AccessorReader r(model, p.indices, where + " indices");
      r.expect(TINYGLTF_TYPE_SCALAR, where + " indices");
      // Takes whole triples only, so 8 indices give two triangles and the last two are ignored.
      for (std::size_t i = 0; i + 2 < r.count(); i += 3)
        push(r.index(i), r.index(i + 1), r.index(i + 2));
    } else {
      for (std::size_t i = 0; i + 2 < count; i += 3)
        push(std::uint32_t(i), std::uint32_t(i + 1), std::uint32_t(i + 2));
    }
    part.indexCount = std::uint32_t(out.indices.size()) - part.firstIndex;
    // A primitive without a whole triangle adds no part, though its vertices stay in the array.
    if (part.indexCount)
      out.parts.push_back(part);
  }

  // Fills joints and weights of vertices that readPrimitive() has already appended from first
  // onwards. In a rigid model it leaves them as they were constructed.
  void readWeights(const tg::Primitive&, const std::string& where, std::size_t first,
                   std::size_t count, int joints, int weights) {
    if (skin < 0)
      return;
    if (joints < 0 || weights < 0)
      fail(where + ": skinned but without JOINTS_0 and WEIGHTS_0");
    AccessorReader j(model, joints, where + " JOINTS_0");
    AccessorReader w(model, weights, where + " WEIGHTS_0");
    j.expect(TINYGLTF_TYPE_VEC4, where + " JOINTS_0");
    w.expect(TINYGLTF_TYPE_VEC4, where + " WEIGHTS_0");
    if (j.count() != count || w.count() != count)
      fail(where + ": JOINTS_0 or WEIGHTS_0 count differs from POSITION");
    std::size_t jointCount = out.skeleton.size();
    for (std::size_t i = 0; i < count; ++i) {
      SkinnedVertex& v = out.vertices[first + i];
      float sum = 0;
      for (int k = 0; k < 4; ++k) {
        float joint = j.get(i, k);
        float weight = w.get(i, k);
        // The negated comparisons also catch NaN, for which every ordering test is false. A joint
        // number is held against the skin's size only where its weight is positive, since a slot
        // of zero weight moves nothing.
        if (!(weight >= 0) || !(joint >= 0) || (weight > 0 && joint >= float(jointCount)))
          fail(where + ": vertex " + std::to_string(i) + " names a joint the skin lacks");
        // A slot of zero weight is set to joint 0, so whatever number the file had there does not
        // reach the vertex.
        v.joints[k] = std::uint8_t(weight > 0 ? joint : 0);
        v.weights[k] = weight;
        sum += weight;
      }
      // The four weights are scaled to sum to 1: 0.5, 0.25, 0, 0 become about 0.667, 0.333, 0, 0.
      // A sum near zero is refused first, because dividing by it would give meaningless weights.
      if (!(sum > 1e-6f))
        fail(where + ": vertex " + std::to_string(i) + " has no weight");
      for (float& f : v.weights)
        f /= sum;
    }
  }

  // A vertex has room for four influences, so a second set passes only if its weights are zero;
  // dropping a positive one would change how the mesh bends. With JOINTS_1 alone weights is -1 and
  // there is nothing to check.
  void checkNoMoreWeights(const std::string& where, int weights, std::size_t count) {
    if (weights < 0)
      return;
    AccessorReader w(model, weights, where + " WEIGHTS_1");
    for (std::size_t i = 0; i < std::min(count, w.count()); ++i) {
      for (int k = 0; k < w.components(); ++k) {
        if (w.get(i, k) > 0)
          fail(where + ": vertex " + std::to_string(i) + " has more than 4 weights");
      }
    }
  }

  // Keeps the channels that drive a joint of the skin and converts their keys to engine space. A
  // clip whose channels are all skipped is still added, with its name, so clips stay in step with
  // the file's animations.
  void readClips() {
    for (const tg::Animation& a : model.animations) {
      AnimationClip clip;
      clip.name = a.name;
      for (const tg::AnimationChannel& ch : a.channels) {
        if (ch.target_node < 0 || std::size_t(ch.target_node) >= model.nodes.size())
          fail("clip '" + a.name + "': a channel names a missing node");
        int joint = jointOf[std::size_t(ch.target_node)];
        if (joint < 0)
          continue;  // a node outside the skin moves nothing drawn
        if (ch.sampler < 0 || std::size_t(ch.sampler) >= a.samplers.size())
          fail("clip '" + a.name + "': a channel names a missing sampler");
        const tg::AnimationSampler& s = a.samplers[std::size_t(ch.sampler)];
        ClipChannel c;
        c.joint = joint;
        if (ch.target_path == "translation")
          c.path = ClipChannel::Path::Translation;
        else if (ch.target_path == "rotation")
          c.path = ClipChannel::Path::Rotation;
        else if (ch.target_path == "scale")
          c.path = ClipChannel::Path::Scale;
        else
          continue;  // morph weights: none drawn
        // A cubic channel is stored with step false and loses its tangents, so just the values at
        // its keys survive.
        c.step = s.interpolation == "STEP";
        bool cubic = s.interpolation == "CUBICSPLINE";
        std::string where = "clip '" + a.name + "'";
        AccessorReader in(model, s.input, where + " times");
        AccessorReader value(model, s.output, where + " values");
        in.expect(TINYGLTF_TYPE_SCALAR, where + " times");
        int width = c.path == ClipChannel::Path::Rotation ? 4 : 3;
        value.expect(width == 4 ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3, where + " values");
        std::size_t keys = in.count();
        // A cubic channel holds an in-tangent, a value and an out-tangent for each key, so 5 keys
        // need 15 values.
        if (keys == 0 || value.count() != keys * (cubic ? 3 : 1))
          fail(where + ": times and values differ in count");
        c.times.resize(keys);
        c.values.resize(keys * std::size_t(width));
        for (std::size_t k = 0; k < keys; ++k) {
          c.times[k] = in.get(k, 0);
          // Equal neighbouring times pass, while a step back, an infinity or NaN does not. The
          // last time is therefore the largest, which the duration below relies on.
          if (!std::isfinite(c.times[k]) || (k > 0 && c.times[k] < c.times[k - 1]))
            fail(where + ": key times out of order");
          // A cubic key's value sits between its two tangents.
          std::size_t at = cubic ? k * 3 + 1 : k;
          float v[4];
          for (int i = 0; i < width; ++i)
            v[i] = value.get(at, i);
          float* dst = &c.values[k * std::size_t(width)];
          if (width == 4) {
            Quat q = mirror(Quat{v[0], v[1], v[2], v[3]}.normalized());
            dst[0] = q.x, dst[1] = q.y, dst[2] = q.z, dst[3] = q.w;
          } else {
            // Keys get the same mirroring as the rest pose in readSkin(), or a joint would jump to
            // the other side when a clip starts. Scale is again left as it is.
            Vec3 t = c.path == ClipChannel::Path::Translation ? mirror(Vec3{v[0], v[1], v[2]})
                                                              : Vec3{v[0], v[1], v[2]};
            dst[0] = t.x, dst[1] = t.y, dst[2] = t.z;
          }
        }
        clip.duration = std::max(clip.duration, c.times.back());
        clip.channels.push_back(std::move(c));
      }
      out.clips.push_back(std::move(clip));
    }
  }

  // Per joint, the bind-space box of the vertices it moves; a pose's box is
  // the union of those boxes under the joints' skin matrices.
  void computeBounds() {
    std::size_t joints = out.skeleton.size();
    constexpr float kBig = std::numeric_limits<float>::max();
    // The boxes start inside out, so the first point sets both corners. A joint that moves no
    // vertex keeps low above high and is recognised by that further down.
    std::vector<Vec3> low(joints, {kBig, kBig, kBig}), high(joints, {-kBig, -kBig, -kBig});
    out.restLow = {kBig, kBig, kBig};
    out.restHigh = {-kBig, -kBig, -kBig};
    auto grow = [](Vec3& l, Vec3& h, Vec3 p) {
      l = {std::min(l.x, p.x), std::min(l.y, p.y), std::min(l.z, p.z)};
      h = {std::max(h.x, p.x), std::max(h.y, p.y), std::max(h.z, p.z)};
    };
    for (const SkinnedVertex& v : out.vertices) {
      grow(out.restLow, out.restHigh, v.position);
      for (int k = 0; k < 4; ++k) {
        // Slots of zero weight hold joint 0 and would otherwise stretch that joint's box over
        // vertices it does not move.
        if (v.weights[k] > 0)
          grow(low[v.joints[k]], high[v.joints[k]], v.position);
      }
    }
    std::vector<JointPose> pose;
    std::vector<Affine> world(joints), skinned(joints);
    for (AnimationClip& clip : out.clips) {
      clip.low = {kBig, kBig, kBig};
      clip.high = {-kBig, -kBig, -kBig};
      // About 30 steps a second with both ends included: a 2 second clip takes 60 steps and 61
      // poses. At least one step keeps the division below from dividing by zero, and the cap
      // spaces samples wider in clips over 100 seconds.
      int samples = std::clamp(int(std::ceil(clip.duration * 30)), 1, 3000);
      for (int i = 0; i <= samples; ++i) {
        // Each sample starts again from the rest pose, so nothing carries over from the one
        // before.
        pose = out.skeleton.rest;
        clip.sample(clip.duration * float(i) / float(samples), pose);
        out.skeleton.skin(pose, world, skinned);
        for (std::size_t j = 0; j < joints; ++j) {
          if (low[j].x > high[j].x)
            continue;
          // Bits 0, 1 and 2 of corner choose high or low in x, y and z; corner 5 is high x, low y,
          // high z. All eight are needed because a rotated box can reach furthest at any of them.
          for (int corner = 0; corner < 8; ++corner) {
            Vec3 p{corner & 1 ? high[j].x : low[j].x, corner & 2 ? high[j].y : low[j].y,
                   corner & 4 ? high[j].z : low[j].z};
            grow(clip.low, clip.high, skinned[j].transformPoint(p));
          }
        }
      }
      // Still inside out when no joint has a weighted vertex; the clip then takes the box of the
      // rest vertices.
      if (clip.low.x > clip.high.x)
        clip.low = out.restLow, clip.high = out.restHigh;
    }
  }
};

// Carries the caller's file reader through the library's untyped user pointer. It holds only a
// pointer, so the reader must live until loading is done.
struct FileContext {
  const ModelFileReader* read;
};

// Tests for a file by reading it whole and dropping the bytes, so the question costs as much as a
// read.
bool fileExists(const std::string& name, void* user) {
  std::vector<std::uint8_t> bytes;
  std::string why;
  return (*static_cast<FileContext*>(user)->read)(name, bytes, why);
}

// Names reach the caller's reader exactly as the library passes them, with no expansion of a home
// directory or variables.
std::string expandPath(const std::string& name, void*) {
  return name;
}

bool readWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& name,
                   void* user) {
  std::string why;
  if ((*static_cast<FileContext*>(user)->read)(name, *out, why))
    return true;
  if (err)
    *err += "cannot read " + name + " (" + why + ")\n";
  return false;
}

bool writeWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&,
                    void*) {
  if (err)
    *err += "models are not written\n";
  return false;
}

// Stands in for the library's own decoder, which TINYGLTF_NO_STB_IMAGE leaves out. The fields set
// at the end describe RGBA with 8 bits a channel, the layout that Reader::image() checks for.
bool loadImage(tg::Image* image, const int index, std::string* err, std::string*, int, int,
               const unsigned char* bytes, int size, void*) {
  Image decoded;
  std::string why;
  // size is tested before the cast, as a negative one would turn into a huge std::size_t.
  if (size <= 0 || !decodeImage({bytes, std::size_t(size)}, decoded, why)) {
    if (err)
      *err += "image " + std::to_string(index) + " does not decode (" + why + ")\n";
    return false;
  }
  image->width = decoded.width;
  image->height = decoded.height;
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  image->image = std::move(decoded.rgba);
  return true;
}

// Drops newlines and spaces at the end and joins the remaining lines with semicolons, so two lines
// "a" and "b" come out as "a;b" and the error fits on one line.
std::string firstLine(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' '))
    s.pop_back();
  std::replace(s.begin(), s.end(), '\n', ';');
  return s;
}

}  // namespace

// Works in stages: size and header checks, the library's parse, then Reader. A stage that refuses
// the file sets error and returns false, and out is empty in that case because it is cleared at
// the start and again when Reader fails.
bool readGltfModel(std::span<const std::uint8_t> bytes, const ModelFileReader& readFile,
                   ModelData& out, std::string& error) {
  out = {};
  tg::TinyGLTF loader;
  FileContext context{&readFile};
  loader.SetFsCallbacks({fileExists, expandPath, readWholeFile, writeWholeFile, &context});
  loader.SetImageLoader(loadImage, nullptr);
  tg::Model model;
  std::string err, warn;
  bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
  // A binary file opens with a 12-byte header and an 8-byte chunk header. The check also covers
  // the length read at byte 8 below.
  if (binary && bytes.size() < 20) {
    error = "truncated (" + std::to_string(bytes.size()) + " bytes, no header)";
    return false;
  }
  // The library takes the length as an unsigned int, and a larger size would be cut short by the
  // casts below.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
    error = "too large";
    return false;
  }
  bool ok = false;
  try {
    if (binary) {
      std::uint32_t declared = 0;
      // The header stores the length of the whole file at byte 8. Comparing it with the bytes at
      // hand gives a clear message for a cut-off file; extra bytes at the end pass this test.
      std::memcpy(&declared, bytes.data() + 8, 4);
      if (declared > bytes.size()) {
        error = "truncated (" + std::to_string(bytes.size()) + " of " + std::to_string(declared) +
                " bytes)";
        return false;
      }
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                       static_cast<unsigned int>(bytes.size()), "");
    } else {
      ok = loader.LoadASCIIFromString(&model, &err, &warn,
                                      reinterpret_cast<const char*>(bytes.data()),
                                      static_cast<unsigned int>(bytes.size()), "");
    }
  } catch (const std::exception& e) {
    err = e.what();
    ok = false;
  }
  if (!ok) {
    error = "not a glTF 2.0 file the engine reads: " + firstLine(err.empty() ? warn : err);
    return false;
  }
  try {
    Reader{model, out, {}, {}, -1}.run();
  } catch (const Fault& f) {
    out = {};
    error = f.what;
    return false;
  }
  return true;
}

// Searches in order, so the first of several clips with the same name is found; -1 means there is
// none.
int ModelData::clipIndex(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name == name)
      return int(i);
  }
  return -1;
}

}  // namespace qv
