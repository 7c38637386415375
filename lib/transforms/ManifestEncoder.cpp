//===- ManifestEncoder.cpp - Attributes and types as JSON -----------------===//

#include "ManifestEncoder.h"
#include "VEKBuilder.h"
#include "mlir/Support/DebugStringHelper.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;
using korvo::ryl::detail::ManifestEncoder;
using llvm::json::Array;
using llvm::json::Object;

/// Returns `text` as valid UTF-8, which names in the IR need not be.
static std::string repair(StringRef text) {
  // Invalid bytes become the Unicode replacement character, so the result is always text that the
  // JSON writer accepts, and text that was valid already comes back unchanged.
  return llvm::json::isUTF8(text) ? text.str() : llvm::json::fixUTF8(text);
}

// The text is the printed form of the attribute or type, such as `i8` for an 8-bit signless
// integer. Ids come from here, so a change to a printer changes the manifest.
template <typename AttrOrType>
static std::string toText(AttrOrType value) {
  return repair(debugString(value));
}

//===----------------------------------------------------------------------===//
// Attributes
//===----------------------------------------------------------------------===//

void ManifestEncoder::member(StringRef key, Attribute value) {
  // Exactly one value must be written between begin and end, which each path through `json` does.
  // An object must already be open.
  out.attributeBegin(repair(key));
  json(value);
  out.attributeEnd();
}

void ManifestEncoder::json(Attribute attr) {
  // A plain string attribute is typed too, but with `NoneType`, and is written bare like an
  // untyped attribute. An integer 5 of type `i8` becomes `{"type": "i8", "value": 5}`.
  auto typed = dyn_cast<TypedAttr>(attr);
  if (!typed || isa<NoneType>(typed.getType()))
    return untypedJSON(attr);

  out.object([&] {
    // This also enters the type in the table, ahead of types met inside the value, so the order of
    // these steps shows in the output of `describeUsedTypes`.
    out.attribute("type", useType(typed.getType()));
    out.attributeBegin("value");
    untypedJSON(attr);
    out.attributeEnd();
  });
}

void ManifestEncoder::untypedJSON(Attribute attr) {
  // The first case that matches wins, and each writes exactly one value. A nested symbol reference
  // is not flat, so it falls through to the default: it is printed, but `mentions` never learns of
  // it.
  TypeSwitch<Attribute>(attr)
      .Case([&](FlatSymbolRefAttr symbol) {
        // The lookup inserts the symbol, which is what `mentions` tests later. The reference stays
        // good because nothing below adds to the map.
        StringRef &text = symbolRefs[symbol];
        // Empty text marks a new entry, as a printed symbol starts with `@`. The copy in `texts`
        // outlives the temporary string.
        if (text.empty())
          text = StringRef(toText(symbol)).copy(texts);
        out.value(text);
      })
      .Case([&](StringAttr text) { out.value(repair(text)); })
      .Case([&](IntegerAttr integer) {
        // The bits are read as unsigned and capped at the largest 64-bit value: an `i8` of -1 is
        // written as 255. The type written beside it tells a reader the width.
        out.value(integer.getValue().getLimitedValue());
      })
      .Case([&](TypeAttr type) { out.value(useType(type.getValue())); })
      .Case([&](ArrayAttr array) {
        out.array([&] {
          // Elements go through `json`, so each typed one carries its own type and an array may
          // mix types.
          for (Attribute element : array)
            json(element);
        });
      })
      .Case([&](DictionaryAttr dictionary) { dictionaryJSON(dictionary); })
      .Case([&](AppIDAttr appID) {
        out.object([&] {
          // The optional itself is tested, not the number in it, so index 0 is written and only a
          // missing index is left out.
          if (std::optional<uint64_t> index = appID.getIndex())
            out.attribute("index", *index);
          out.attribute("name", repair(appID.getName()));
        });
      })
      .Default([&](Attribute other) { out.value(toText(other)); });
}

void ManifestEncoder::dictionaryJSON(DictionaryAttr dictionary) {
  // A dictionary is sorted, but repairing a name can move it.
  SmallVector<std::pair<std::string, Attribute>, 4> entries;
  for (NamedAttribute entry : dictionary)
    entries.emplace_back(repair(entry.getName()), entry.getValue());
  // A name that starts with the invalid byte 0xFF sorts after one that starts with 0xF0, but its
  // replacement starts with 0xEF and belongs before it. The sort is stable, so names that become
  // equal keep their order.
  if (!llvm::is_sorted(entries, llvm::less_first()))
    llvm::stable_sort(entries, llvm::less_first());

  out.object([&] {
    for (auto &[key, value] : entries)
      member(key, value);
  });
}

//===----------------------------------------------------------------------===//
// Types
//===----------------------------------------------------------------------===//

StringRef ManifestEncoder::useType(Type type) {
  // The map keeps insertion order, which gives the table its order. The id returned points into
  // `texts`, not into the map, so it survives later growth of the table.
  StringRef &id = types[type];
  if (id.empty())
    id = StringRef(toText(type)).copy(texts);
  return id;
}

void ManifestEncoder::describeUsedTypes() {
  // Call this after the last value is written, inside an open array. Describing a type must not
  // call `useType`, since a new entry could move the storage under this loop; nested types are
  // therefore written inline.
  for (Type type : llvm::make_first_range(types))
    out.value(json(type));
}

static Array describeFrames(WindowType window) {
  Array frames;
  for (WindowFrameType frame : window.getFrames()) {
    Array fields;
    for (WindowFieldType member : frame.getMembers()) {
      Object field{{"name", repair(member.getFieldName())}};
      // A count of zero is left out, as is a zero width below, so a missing member means zero.
      if (uint64_t numItems = member.getNumItems())
        field["numItems"] = numItems;
      if (uint64_t width = member.getBulkCountWidth())
        field["bulkCountWidth"] = width;
      fields.push_back(std::move(field));
    }
    frames.push_back(Object{{"name", repair(frame.getName())},
                            {"fields", std::move(fields)}});
  }
  return frames;
}

/// Returns the members that depend on the kind of `type`.
Object ManifestEncoder::describeKind(Type type) {
  return TypeSwitch<Type, Object>(type)
      .Case([&](ChannelType channel) {
        return Object{{"mnemonic", "channel"},
                      {"inner", json(channel.getInner())}};
      })
      .Case([&](ChannelBundleType bundle) {
        Array channels;
        for (auto [name, direction, channel] : bundle.getChannels())
          channels.push_back(
              Object{{"name", repair(name)},
                     {"direction", stringifyChannelDirection(direction)},
                     {"type", json(channel)}});
        return Object{{"mnemonic", "bundle"},
                      {"channels", std::move(channels)}};
      })
      .Case([&](AnyType) { return Object{{"mnemonic", "any"}}; })
      .Case([&](ListType list) {
        return Object{{"mnemonic", "list"},
                      {"element", json(list.getElementType())}};
      })
      .Case([&](vek::ArrayType array) {
        Object result{{"mnemonic", "array"},
                      {"element", json(array.getElementType())}};
        // A size that is not constant is left out, so here a missing member does not mean zero.
        if (array.hasConstantSize())
          result["size"] = array.getNumElements();
        return result;
      })
      .Case<vek::StructType, vek::UnionType>([&](auto aggregate) {
        Array fields;
        for (const auto &field : aggregate.getElements())
          fields.push_back(
              Object{{"name", repair(field.name)}, {"type", json(field.type)}});
        return Object{{"mnemonic", aggregate.getMnemonic()},
                      {"fields", std::move(fields)}};
      })
      .Case([&](vek::TypeAliasType alias) {
        // The declaration may not be found. The last part of the reference then serves as the
        // name: `word` for `@types::@word`.
        vek::TypedeclOp decl = alias.getTypeDecl(symCache);
        StringRef name = decl ? decl.getPreferredName()
                              : alias.getRef().getLeafReference().getValue();
        return Object{{"mnemonic", "alias"},
                      {"name", repair(name)},
                      {"inner", json(alias.getInnerType())}};
      })
      .Case([&](IntegerType integer) {
        // The width is not given here; `json` adds it as `vekBitwidth`.
        return Object{{"mnemonic", "int"},
                      {"signedness", integer.isSigned()     ? "signed"
                                     : integer.isUnsigned() ? "unsigned"
                                                            : "signless"}};
      })
      .Case([&](WindowType window) {
        return Object{{"mnemonic", "window"},
                      {"name", repair(window.getName())},
                      {"into", json(window.getInto())},
                      {"frames", describeFrames(window)},
                      {"loweredType", json(window.getLoweredType())}};
      })
      .Default([&](Type other) {
        // An unknown type does not fail the pass. Its description lacks a mnemonic but still gets
        // the id and dialect from `json`.
        design.emitWarning("RYL system manifest: unknown type: ")
            << toText(other);
        return Object();
      });
}

Object ManifestEncoder::json(Type type) {
  Object result = describeKind(type);
  // This is the same text that `useType` returns, so a `"type"` in a value can be matched to its
  // description.
  result["id"] = toText(type);
  result["dialect"] = type.getDialect().getNamespace();
  // A negative width means that the type has none; a width of zero is written.
  if (int64_t width = ryl::detail::getWidth(type); width >= 0)
    result["vekBitwidth"] = width;
  return result;
}
