/*
 * Reads prefab files written as JSON and builds object trees from them. Parse checks the nodes
 * once and loads the prefabs they nest, so Build can walk the tree without repeating those checks.
 * Instantiate then works in two passes: Build makes the objects and components and lists the
 * fields each component still needs, and a second pass reads those fields once everything a
 * reference may name exists. Instantiating leaves the loaded tree unchanged, so one prefab can be
 * instantiated repeatedly. The pending records point into that tree and are used up before
 * Instantiate returns.
 */
#include "engine/assets/DataPrefab.h"
#include "engine/app/AssetDirectory.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

namespace {

// Nested prefab paths are joined to this directory; a path given to Load directly is opened as it
// stands.
std::string gAssetDir = AssetDirectory();
// Turns a layer name into its index, with a negative result for an unknown name. While none is
// set, every layer name is reported as unknown.
std::function<int(const std::string&)> gLayerResolver;
// Counts files inside files: the file first loaded is at depth 0, and one at depth 16 may not nest
// another.
constexpr int kMaxNesting = 16;
// Deeper than any level or template needs, shallow enough that building and reading a tree
// never runs short of stack.
constexpr int kMaxChildDepth = 32;
// Must leave room for kMaxChildDepth: each level of children costs two JSON levels, the list and
// the object in it, so 32 levels take about 64 of these 128.
constexpr int kMaxJsonDepth = 128;

std::string TypeName(const json& v) {
    return v.type_name();
}

// Field values of one record in a prefab file.
class JsonFieldReader : public FieldReader {
public:
    // The record is held by reference, and so are the outer keys, so both must outlive the reader
    // and any reader made from it by Record or RecordList. The last two arguments matter only for
    // a component whose fields an instance overrides.
    JsonFieldReader(const json& record, std::string file, std::string where, GameObject* root,
                    const std::set<std::string>* outerKeys = nullptr,
                    GameObject* outerRoot = nullptr)
        : record_(record),
          file_(std::move(file)),
          where_(std::move(where)),
          root_(root),
          outerKeys_(outerKeys),
          outerRoot_(outerRoot) {}

    // True for a field written as null as well; the typed getters then report that null as a wrong
    // type.
    bool Has(const std::string& f) const override { return record_.contains(f); }

    // The scalar getters share one pattern: an absent field gives the default silently, while a
    // value of the wrong type is logged and then gives the default, so one bad field does not stop
    // the rest from being read.
    float Float(const std::string& f, float def) const override {
        const json* v = Get(f);
        if (!v) return def;
        if (!v->is_number()) return Wrong(f, "a number", *v), def;
        return v->get<float>();
    }
    int Int(const std::string& f, int def) const override {
        const json* v = Get(f);
        if (!v) return def;
        // JSON numbers written with a fraction are stored as floating point, so 3 is accepted here
        // but 3.0 is not.
        if (!v->is_number_integer()) return Wrong(f, "a whole number", *v), def;
        return v->get<int>();
    }
    bool Bool(const std::string& f, bool def) const override {
        const json* v = Get(f);
        if (!v) return def;
        if (!v->is_boolean()) return Wrong(f, "true or false", *v), def;
        return v->get<bool>();
    }
    std::string String(const std::string& f, const std::string& def) const override {
        const json* v = Get(f);
        if (!v) return def;
        if (!v->is_string()) return Wrong(f, "a string", *v), def;
        return v->get<std::string>();
    }
    Vec2 Vector(const std::string& f, Vec2 def) const override {
        const json* v = Get(f);
        if (!v) return def;
        Vec2 out;
        if (!ToVec2(*v, out)) return Wrong(f, "[x, y]", *v), def;
        return out;
    }
    Color ColorValue(const std::string& f, Color def) const override {
        const json* v = Get(f);
        if (!v) return def;
        Color out;
        if (!ToColor(*v, out)) return Wrong(f, "\"#RRGGBB[AA]\" or [r, g, b, a]", *v), def;
        return out;
    }
    std::vector<float> FloatList(const std::string& f) const override {
        return List<float>(f, "a list of numbers", [](const json& e, float& out) {
            if (!e.is_number()) return false;
            out = e.get<float>();
            return true;
        });
    }
    std::vector<int> IntList(const std::string& f) const override {
        return List<int>(f, "a list of whole numbers", [](const json& e, int& out) {
            if (!e.is_number_integer()) return false;
            out = e.get<int>();
            return true;
        });
    }
    std::vector<std::string> StringList(const std::string& f) const override {
        return List<std::string>(f, "a list of strings", [](const json& e, std::string& out) {
            if (!e.is_string()) return false;
            out = e.get<std::string>();
            return true;
        });
    }
    std::vector<Vec2> VectorList(const std::string& f) const override {
        return List<Vec2>(f, "a list of [x, y]",
                          [](const json& e, Vec2& out) { return ToVec2(e, out); });
    }
    // An absent field and an explicit null both mean "no object" and are not errors.
    GameObject* Reference(const std::string& f) const override {
        const json* v = Get(f);
        if (!v || v->is_null()) return nullptr;
        return Resolve(f, *v);
    }
    std::vector<GameObject*> ReferenceList(const std::string& f) const override {
        std::vector<GameObject*> out;
        const json* v = Get(f);
        if (!v) return out;
        if (!v->is_array()) return Wrong(f, "a list of references", *v), out;
        for (const json& e : *v) {
            // References that do not resolve are logged and left out, so the result can be shorter
            // than the list in the file. A null element counts as unresolved here, unlike a null
            // in Reference.
            if (GameObject* go = Resolve(f, e)) out.push_back(go);
        }
        return out;
    }
    std::unique_ptr<FieldReader> Record(const std::string& f) const override {
        const json* v = Get(f);
        if (!v) return nullptr;
        if (!v->is_object()) return Wrong(f, "an object", *v), nullptr;
        // The sub-reader gets no outer keys. They name top-level fields only, so the root is
        // settled here by the field that holds the record, and every reference inside the record
        // resolves from that root.
        return std::make_unique<JsonFieldReader>(*v, file_, where_ + "." + f, RootFor(f));
    }
    std::vector<std::unique_ptr<FieldReader>> RecordList(const std::string& f) const override {
        std::vector<std::unique_ptr<FieldReader>> out;
        const json* v = Get(f);
        if (!v) return out;
        if (!v->is_array()) {
            Wrong(f, "a list of objects", *v);
            return out;
        }
        for (size_t i = 0; i < v->size(); ++i) {
            const json& e = (*v)[i];
            // The index is the position in the file, so messages stay right even after bad
            // elements have been skipped.
            std::string at = where_ + "." + f + "[" + std::to_string(i) + "]";
            if (!e.is_object()) {
                Log::Error(file_ + ": " + at + ": expected an object, found " + TypeName(e));
                // Only the bad element is dropped, whereas List gives up the whole list.
                continue;
            }
            out.push_back(std::make_unique<JsonFieldReader>(e, file_, at, RootFor(f)));
        }
        return out;
    }
    void Error(const std::string& f, const std::string& problem) const override {
        Log::Error(file_ + ": " + where_ + "." + f + ": " + problem);
    }
    std::string Where() const override { return file_ + ": " + where_; }

    static bool ToVec2(const json& v, Vec2& out) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    // Accepts "#RRGGBB", "#RRGGBBAA", or a list of three or four numbers. List components are
    // taken as they are, without a range check.
    static bool ToColor(const json& v, Color& out) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (s.size() != 7 && s.size() != 9) return false;
            if (s[0] != '#') return false;
            unsigned value = 0;
            for (size_t i = 1; i < s.size(); ++i) {
                char c = s[i];
                int d = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
                if (d < 0) return false;
                // Each digit shifts the value by four bits: "#FF8000" goes 15, 255, 4088 and so on
                // up to 0xFF8000. Eight digits are the most that get here, and they fit 32 bits.
                value = value * 16 + static_cast<unsigned>(d);
            }
            // The flag says whether the last two digits are alpha, which the number alone cannot
            // show.
            out = Color::Hex(value, s.size() == 9);
            return true;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            // A list of three numbers leaves the fourth at 1, so the alpha defaults to 1.
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                c[i] = v[i].get<float>();
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return false;
    }

private:
    const json* Get(const std::string& f) const {
        auto it = record_.find(f);
        return it == record_.end() ? nullptr : &*it;
    }
    void Wrong(const std::string& f, const char* expected, const json& v) const {
        Log::Error(file_ + ": " + where_ + "." + f + ": expected " + expected + ", found " +
                   TypeName(v));
    }
    template <class T, class Conv>
    std::vector<T> List(const std::string& f, const char* expected, Conv conv) const {
        std::vector<T> out;
        const json* v = Get(f);
        if (!v) return out;
        if (!v->is_array()) return Wrong(f, expected, *v), out;
        for (const json& e : *v) {
            T item{};
            if (!conv(e, item)) {
                // One bad element empties the result, because dropping just that element would
                // shift the later ones to other positions. The message describes the list, not the
                // element.
                Wrong(f, expected, *v);
                return {};
            }
            out.push_back(std::move(item));
        }
        return out;
    }
    // Turns {"ref": "path"} into an object of the tree being built. It works only after Build has
    // made the whole tree, since the path may name an object that comes later in the file.
    GameObject* Resolve(const std::string& f, const json& v) const {
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
            Wrong(f, "{\"ref\": \"path\"}", v);
            return nullptr;
        }
        std::string path = v["ref"].get<std::string>();
        GameObject* root = RootFor(f);
        // An empty path or "." means the root itself, so a component can refer to the top of its
        // own prefab.
        if (path == "." || path.empty()) return root;
        Transform* t = root->transform().Find(path);
        if (!t) {
            Error(f, "no object at \"" + path + "\" in this prefab");
            return nullptr;
        }
        return &t->gameObject();
    }

    // Fields an instance overrides were written in the outer file: their references resolve
    // there.
    GameObject* RootFor(const std::string& f) const {
        // For example, if an instance overrides "target" but not "muzzle", "target" is looked up
        // from the outer file's root and "muzzle" from the template's own root.
        return outerKeys_ && outerRoot_ && outerKeys_->count(f) ? outerRoot_ : root_;
    }

    const json& record_;
    std::string file_;
    std::string where_;
    GameObject* root_;
    const std::set<std::string>* outerKeys_;
    GameObject* outerRoot_;
};

// A component made while the tree is built, waiting for its fields.
struct PendingFields {
    Component* component = nullptr;
    std::string type;
    // Points into a prefab's tree, or into merged once an override applies. It stays valid when
    // this struct is moved, because merged keeps its JSON on the heap.
    const json* record = nullptr;
    std::string file;
    std::string where;
    // The root of the file the component was written in, so a template's references stay inside
    // its own instance.
    GameObject* root = nullptr;
    // Set when an instance overrides some of the fields.
    std::shared_ptr<json> merged;
    std::set<std::string> outerKeys;
    GameObject* outerRoot = nullptr;
};

}  // namespace

// What one file holds after loading. The nested map belongs to this file alone, so two files that
// nest the same prefab each load their own copy.
struct DataPrefab::Impl {
    json tree;
    std::string file;
    // Nested prefab files, loaded once with their parent.
    std::map<std::string, std::shared_ptr<DataPrefab>> nested;

    // Validates what Build relies on and loads the nested prefabs on the way. The first failure
    // rejects the whole file. Overrides, field values and component type names are not judged
    // here; problems with those are logged during instantiation and skipped. `depth` counts nested
    // files and stays the same for children, while `childDepth` counts levels within this file.
    bool Check(const json& node, const std::string& where, int depth, int childDepth = 0) {
        if (!node.is_object()) {
            Log::Error(file + ": " + where + ": expected an object, found " + TypeName(node));
            return false;
        }
        if (childDepth > kMaxChildDepth) {
            Log::Error(file + ": " + where + ": children nest more than " +
                       std::to_string(kMaxChildDepth) + " levels deep");
            return false;
        }
        if (node.contains("prefab")) {
            if (!node["prefab"].is_string()) {
                Log::Error(file + ": " + where + ".prefab: expected a path string");
                return false;
            }
            // This is what ends a cycle. A file that nests itself is loaded again at depths 1, 2
            // and so on; at 16 the load is refused, and the failure passes back up until the first
            // file fails too.
            if (depth >= kMaxNesting) {
                Log::Error(file + ": " + where + ".prefab: prefabs nest too deeply (a cycle?)");
                return false;
            }
            std::string path = node["prefab"].get<std::string>();
            if (!nested.count(path)) {
                auto prefab = LoadNested(path, depth + 1);
                if (!prefab) {
                    Log::Error(file + ": " + where + ".prefab: \"" + path + "\" cannot be loaded");
                    return false;
                }
                // Stored only on success, so Build can use nested.at without testing for null.
                nested[path] = prefab;
            }
        }
        if (node.contains("components")) {
            const json& comps = node["components"];
            if (!comps.is_array()) {
                Log::Error(file + ": " + where + ".components: expected a list");
                return false;
            }
            for (size_t i = 0; i < comps.size(); ++i) {
                std::string at = where + ".components[" + std::to_string(i) + "]";
                if (!comps[i].is_object() || !comps[i].contains("type") ||
                    !comps[i]["type"].is_string()) {
                    Log::Error(file + ": " + at + ": expected an object with a \"type\" string");
                    return false;
                }
            }
        }
        if (node.contains("children")) {
            const json& children = node["children"];
            if (!children.is_array()) {
                Log::Error(file + ": " + where + ".children: expected a list");
                return false;
            }
            for (size_t i = 0; i < children.size(); ++i) {
                if (!Check(children[i], where + ".children[" + std::to_string(i) + "]", depth,
                           childDepth + 1)) {
                    return false;
                }
            }
        }
        return true;
    }

    std::shared_ptr<DataPrefab> LoadNested(const std::string& path, int depth);
    GameObject* Build(const json& node, Transform* parent, GameObject* root,
                      std::vector<PendingFields>& pending, const std::string& where) const;
    static void ApplyTransform(const json& node, GameObject& go, const std::string& file,
                               const std::string& where);
    void ApplyOverrides(const json& node, GameObject& instance, GameObject* outerRoot,
                        std::vector<PendingFields>& innerPending, const std::string& where) const;
};

// "overrides": [{"path": "Barrel", "type": "CanonBarrel", "fields": {"firePower": 300}}] on a
// prefab instance replaces fields of one of its components (path "." or absent: the instance's
// root). References in overridden fields are paths from this file's root.
void DataPrefab::Impl::ApplyOverrides(const json& node, GameObject& instance, GameObject* outerRoot,
                                      std::vector<PendingFields>& innerPending,
                                      const std::string& where) const {
    // Runs between the instance's build and the reading of fields, so it only has to change which
    // record a pending component will read. Components and children that the instance node itself
    // adds come later and cannot be reached from here. A bad entry is logged and skipped, and the
    // others still apply.
    if (!node.contains("overrides")) return;
    const json& list = node["overrides"];
    if (!list.is_array()) {
        Log::Error(file + ": " + where + ".overrides: expected a list");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string at = where + ".overrides[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
            !entry.contains("fields") || !entry["fields"].is_object()) {
            Log::Error(file + ": " + at + ": expected {\"type\", \"fields\": {...}, \"path\"}");
            continue;
        }
        std::string path = ".";
        if (entry.contains("path")) {
            if (!entry["path"].is_string()) {
                Log::Error(file + ": " + at + ".path: expected a string, found " +
                           TypeName(entry["path"]));
                continue;
            }
            path = entry["path"].get<std::string>();
        }
        GameObject* target = &instance;
        if (!path.empty() && path != ".") {
            Transform* t = instance.transform().Find(path);
            target = t ? &t->gameObject() : nullptr;
        }
        std::string type = entry["type"].get<std::string>();
        PendingFields* found = nullptr;
        for (auto& p : innerPending) {
            // Matches on the object and the type name as written in the file. If an object has two
            // components of the same type, the first one is taken.
            if (target && &p.component->gameObject() == target && p.type == type) {
                found = &p;
                break;
            }
        }
        if (!found) {
            Log::Error(file + ": " + at + ": no " + type + " at \"" + path + "\" in the instance");
            continue;
        }
        // A copy, because the original belongs to the shared template and must stay as it is for
        // other instances. It starts from the current record, so a second override of the same
        // component builds on the first. Fields are replaced whole: {"firePower": 100, "rate": 2}
        // with {"firePower": 300} gives firePower 300 and rate 2.
        auto merged = std::make_shared<json>(*found->record);
        for (auto& [key, value] : entry["fields"].items()) {
            (*merged)[key] = value;
            found->outerKeys.insert(key);
        }
        // Set only after the copy above, since the old record may live in the merged value
        // released here.
        found->merged = merged;
        found->record = merged.get();
        found->outerRoot = outerRoot;
    }
}

namespace {
thread_local int gLoadDepth = 0;  // nesting of the file being read, per loading thread
}

// Load has no depth parameter, so the depth travels through gLoadDepth, where Parse picks it up
// for Check. The old value is put back afterwards because the calling file may have more prefabs
// to load at its own level.
std::shared_ptr<DataPrefab> DataPrefab::Impl::LoadNested(const std::string& path, int depth) {
    int saved = gLoadDepth;
    gLoadDepth = depth;
    auto prefab = DataPrefab::Load(gAssetDir + "/" + path, path);
    gLoadDepth = saved;
    return prefab;
}

// Sets only what the node names. For an instance this runs after the template's own values are in
// place, so a template at [1, 2] keeps that position unless the instance gives another.
void DataPrefab::Impl::ApplyTransform(const json& node, GameObject& go, const std::string& file,
                                      const std::string& where) {
    JsonFieldReader reader(node, file, where, &go);
    if (node.contains("name")) go.SetName(reader.String("name", go.name()));
    if (node.contains("tag")) go.SetTag(reader.String("tag", go.tag()));
    if (node.contains("layer")) {
        const json& layer = node["layer"];
        if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() < 32) {
            go.SetLayer(layer.get<int>());
        } else if (layer.is_string()) {
            // Without a resolver the name counts as unknown, and the object keeps the layer it
            // has.
            int index = gLayerResolver ? gLayerResolver(layer.get<std::string>()) : -1;
            if (index >= 0) {
                go.SetLayer(index);
            } else {
                reader.Error("layer", "unknown layer \"" + layer.get<std::string>() + "\"");
            }
        } else {
            reader.Error("layer", "expected a layer name or a number from 0 to 31");
        }
    }
    Transform& t = go.transform();
    if (node.contains("position")) t.SetLocalPosition(reader.Vector("position", t.localPosition()));
    if (node.contains("rotation")) t.SetLocalRotation(reader.Float("rotation", t.localRotation()));
    if (node.contains("scale")) {
        // One number is passed on as it is; anything else must be an [x, y] pair.
        if (node["scale"].is_number()) {
            t.SetLocalScale(node["scale"].get<float>());
        } else {
            t.SetLocalScale(reader.Vector("scale", t.localScale()));
        }
    }
}

// Builds one node and everything below it, and returns its object. A null `root` marks the top
// node of a file, which then becomes the root that the file's references start from. An empty
// `where` goes with it and makes messages use the object's name instead. Fields are not read here,
// only queued in `pending`.
GameObject* DataPrefab::Impl::Build(const json& node, Transform* parent, GameObject* root,
                                    std::vector<PendingFields>& pending,
                                    const std::string& where) const {
    GameObject* go = nullptr;
    if (node.contains("prefab")) {
        // An instance of another file: built (and its own fields read) by that prefab, then
        // given this node's overrides.
        const auto& inner = nested.at(node["prefab"].get<std::string>());
        std::vector<PendingFields> innerPending;
        // The null root makes the template a tree of its own, with its own reference root. Its
        // components go to a separate list so that the overrides search this instance and not the
        // objects built before it.
        go = inner->impl_->Build(inner->impl_->tree, parent, nullptr, innerPending, "");
        // When the instance is itself the top node of this file there is no root yet, and the
        // instance serves as the outer root.
        ApplyOverrides(node, *go, root ? root : go, innerPending, where.empty() ? "root" : where);
        for (auto& p : innerPending)
            pending.push_back(std::move(p));
    } else {
        // A name of another type is reported when the transform is applied below.
        const auto name = node.find("name");
        go = GameObject::Create(
            name != node.end() && name->is_string() ? name->get<std::string>() : "GameObject",
            parent);
    }
    if (!root) {
        // A prefab's root stays asleep until the tree is complete; Instantiate wakes it.
        root = go;
        go->SetActive(false);
    }
    ApplyTransform(node, *go, file, where.empty() ? go->name() : where);
    // Worked out again, because the step above may have renamed the object.
    std::string here = where.empty() ? go->name() : where;
    // An instance's root was put to sleep by its own build: by default it takes the flag its
    // template file gives it, not that sleeping state.
    bool fallback = go->activeSelf();
    if (node.contains("prefab")) {
        const json& innerTree = nested.at(node["prefab"].get<std::string>())->impl_->tree;
        // An absent flag, or one that is not a boolean, counts as active.
        fallback = !innerTree.contains("active") || !innerTree["active"].is_boolean() ||
                   innerTree["active"].get<bool>();
    }
    bool active = node.contains("active") && node["active"].is_boolean()
                      ? node["active"].get<bool>()
                      : fallback;
    // The top node is left asleep for whoever asked for it: Instantiate, or the outer Build, which
    // wakes the instance here. A template with "active": false stays off unless the instance says
    // true.
    if (go != root) go->SetActive(active);

    if (node.contains("components")) {
        const json& comps = node["components"];
        for (size_t i = 0; i < comps.size(); ++i) {
            const json& record = comps[i];
            std::string type = record["type"].get<std::string>();
            std::string at = here + ".components[" + std::to_string(i) + "]";
            auto component = ComponentRegistry::Instance().Create(type);
            if (!component) {
                Log::Error(file + ": " + at + ": unknown component type \"" + type + "\"");
                // An unknown type costs only that component; the object and its other components
                // are still made.
                continue;
            }
            Component* raw = go->AddComponent(std::move(component));
            PendingFields entry;
            entry.component = raw;
            entry.type = type;
            // Refers to the element in the loaded tree, which Check has shown to be an object with
            // a "type" string.
            entry.record = &record;
            entry.file = file;
            entry.where = at + " (" + type + ")";
            entry.root = root;
            pending.push_back(std::move(entry));
        }
    }
    if (node.contains("children")) {
        const json& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            const json& child = children[i];
            std::string childName =
                child.is_object() && child.contains("name") && child["name"].is_string()
                    ? child["name"].get<std::string>()
                    : "children[" + std::to_string(i) + "]";
            // Passes on the same root, so references anywhere in this file start from its top
            // node. The path is for messages only, such as "Tank/Barrel", with the index standing
            // in for a missing name.
            Build(child, &go->transform(), root, pending, here + "/" + childName);
        }
    }
    return go;
}

DataPrefab::DataPrefab() : impl_(std::make_unique<Impl>()) {}
DataPrefab::~DataPrefab() = default;

std::shared_ptr<DataPrefab> DataPrefab::Load(const std::string& path,
                                             const std::string& displayName) {
    // The display name is what messages show, and an empty one falls back to the path.
    std::string name = displayName.empty() ? path : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(name + ": cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), name);
}

// Returns null after logging if the text is not valid JSON, nests too deeply or fails Check, so a
// caller never gets a half-checked prefab.
std::shared_ptr<DataPrefab> DataPrefab::Parse(const std::string& text,
                                              const std::string& displayName) {
    json tree;
    std::string error;
    if (!BoundedJson::Parse(text, kMaxJsonDepth, tree, error)) {
        Log::Error(displayName + ": " + error);
        return nullptr;
    }
    std::shared_ptr<DataPrefab> prefab(new DataPrefab());
    prefab->displayName_ = displayName;
    prefab->impl_->file = displayName;
    prefab->impl_->tree = std::move(tree);
    // The file name and tree must be in place first: Check names the file in its messages.
    // gLoadDepth is 0 unless this file is being loaded by LoadNested.
    if (!prefab->impl_->Check(prefab->impl_->tree, "root", gLoadDepth)) return nullptr;
    return prefab;
}

// Returns the root of a new tree under `parent`. Problems in single fields, components or
// overrides are logged, and the tree is still returned without them.
GameObject* DataPrefab::Instantiate(Transform* parent) const {
    std::vector<PendingFields> pending;
    const json& tree = impl_->tree;
    GameObject* built = impl_->Build(tree, parent, nullptr, pending, "");
    // Runs once the tree is complete, in the order the components were queued, so a reference to a
    // later sibling resolves just like one to an earlier object.
    for (auto& p : pending) {
        JsonFieldReader reader(*p.record, p.file, p.where, p.root, &p.outerKeys, p.outerRoot);
        ComponentRegistry::Instance().ApplyFields(p.type, *p.component, reader);
        // Read from the possibly merged record, so an instance can override "enabled" like any
        // other field. A value of the wrong type is logged and counts as true.
        if (p.record->contains("enabled")) p.component->SetEnabled(reader.Bool("enabled", true));
    }
    bool active =
        !tree.contains("active") || !tree["active"].is_boolean() || tree["active"].get<bool>();
    // Last of all, so that the tree wakes with its components already holding their fields.
    built->SetActive(active);
    return built;
}

void DataPrefab::SetAssetDirectory(std::string dir) {
    // Affects nested prefabs loaded from now on; those already loaded stay with their parents.
    gAssetDir = std::move(dir);
}
const std::string& DataPrefab::assetDirectory() {
    return gAssetDir;
}
void DataPrefab::SetLayerResolver(std::function<int(const std::string&)> resolver) {
    gLayerResolver = std::move(resolver);
}

}  // namespace engine
