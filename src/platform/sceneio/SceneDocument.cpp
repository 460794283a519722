#include "platform/sceneio/SceneDocument.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/sceneio/SceneError.h"

namespace lc {

namespace {

using Json = nlohmann::ordered_json;

// What follows "[json.exception.parse_error.101] parse error at line 3,
// column 7: " in the parser's message: the part a person needs.
std::string ParserReason(const std::string& what) {
    std::string rest = what;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find("] ");
        if (close != std::string::npos) rest.erase(0, close + 2);
    }
    if (rest.rfind("parse error", 0) == 0) {
        const auto colon = rest.find(": ");
        rest.erase(0, colon == std::string::npos ? rest.size() : colon + 2);
    }
    return rest;
}

// Builds the JSON value from the parser's events while keeping the JSON
// pointer of the place being read, so that a duplicate key or a too deep
// nesting can be named exactly.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    Json Take() { return std::move(root_); }

    bool null() { return Scalar(Json(nullptr)); }
    bool boolean(bool v) { return Scalar(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Scalar(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Scalar(Json(v)); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Scalar(Json(v)); }
    bool string(Json::string_t& v) { return Scalar(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Scalar(Json(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_array() { return Close(); }

    bool key(Json::string_t& k) {
        Frame& top = open_.back();
        path_.push_back(k);
        if (!top.keys.insert(k).second)
            throw SceneError::At(file_, path_.to_string(), "duplicate key \"" + k + "\"");
        // Keys are known to be new, so append without the map's linear search.
        auto& members = top.value->get_ref<Json::object_t&>();
        if (members.size() == members.capacity()) Grow(members);
        members.emplace_back(std::move(k), nullptr);
        slot_ = &members.back().second;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) {
        throw SceneError::At(file_, "", Where(position) + ": " + ParserReason(ex.what()));
    }

private:
    struct Frame {
        Json* value;
        std::size_t count = 0;
        std::unordered_set<std::string> keys;
    };

    // The members' keys are const, so a plain reallocation would copy every
    // finished value with its whole subtree; move the values instead.
    static void Grow(Json::object_t& members) {
        Json::object_t::Container grown;
        grown.reserve(std::max<std::size_t>(8, members.capacity() * 2));
        for (auto& [key, value] : members) grown.emplace_back(key, std::move(value));
        static_cast<Json::object_t::Container&>(members).swap(grown);
    }

    // Puts a new element where the parser is: the top level, the next array
    // element or the value of the last key.
    Json* Place(Json v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& top = open_.back();
        if (top.value->is_array()) {
            path_.push_back(std::to_string(top.count++));
            auto& elements = top.value->get_ref<Json::array_t&>();
            elements.push_back(std::move(v));
            return &elements.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    void LeaveElement() {
        if (!open_.empty()) path_.pop_back();
    }
    bool Scalar(Json v) {
        Place(std::move(v));
        LeaveElement();
        return true;
    }
    bool Open(Json::value_t type) {
        Json* at = Place(Json(type));
        if (open_.size() >= kSceneMaxDepth)
            throw SceneError::At(file_, path_.to_string(),
                                 "nested deeper than " + std::to_string(kSceneMaxDepth) + " levels");
        open_.push_back(Frame{at, 0, {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        LeaveElement();
        return true;
    }

    // "line L, column C" of a byte offset, counted as the parser counts them.
    std::string Where(std::size_t position) const {
        const std::size_t end = std::min(position, text_.size());
        const auto head = text_.substr(0, end);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(head.begin(), head.end(), '\n'));
        const auto lastBreak = head.rfind('\n');
        const std::size_t column = lastBreak == std::string_view::npos ? position : position - lastBreak - 1;
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    std::string_view text_;
    const std::string& file_;
    Json root_;
    std::vector<Frame> open_;
    Json* slot_ = nullptr;
    nlohmann::json::json_pointer path_;
};

}  // namespace

nlohmann::ordered_json ParseSceneDocument(std::string_view text, const std::string& fileName) {
    DocumentBuilder builder(text, fileName);
    Json::sax_parse(text.data(), text.data() + text.size(), &builder, Json::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/true);
    return builder.Take();
}

}  // namespace lc
