// What the automation writes as JSON (the window tree of a dump, a message box of the box log),
// parsed by nlohmann-json into plain values that the tests walk and compare: members in the order
// written, numbers as doubles.
#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tvjson {

struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    std::vector<std::pair<std::string, Value>> members;

    const Value* find(const std::string& key) const {
        for (const auto& [k, v] : members)
            if (k == key) return &v;
        return nullptr;
    }
    const Value& operator[](const std::string& key) const {
        if (const Value* v = find(key)) return *v;
        throw std::runtime_error("no member " + key);
    }
    const Value& operator[](size_t i) const { return items.at(i); }
    int integer() const { return (int)number; }
};

inline Value valueOf(const nlohmann::ordered_json& json) {
    Value v;
    if (json.is_boolean()) {
        v.kind = Value::Bool;
        v.boolean = json.get<bool>();
    } else if (json.is_number()) {
        v.kind = Value::Number;
        v.number = json.get<double>();
    } else if (json.is_string()) {
        v.kind = Value::String;
        v.text = json.get<std::string>();
    } else if (json.is_array()) {
        v.kind = Value::Array;
        for (const auto& item : json) v.items.push_back(valueOf(item));
    } else if (json.is_object()) {
        v.kind = Value::Object;
        for (const auto& [key, item] : json.items()) v.members.emplace_back(key, valueOf(item));
    }
    return v;
}

// Throws nlohmann::json::parse_error on text that is not JSON.
inline Value parse(const std::string& text) { return valueOf(nlohmann::ordered_json::parse(text)); }

}  // namespace tvjson
