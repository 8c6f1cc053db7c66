// Values and constructor parameters, as records carry them.
#pragma once

#include <pattern/adapter/AdapterCore.h>
#include <pattern/entity/Enumeration.h>
#include <pattern/entity/Identifier.h>

namespace Kiv::Pattern {

using NboAttrLog::MsgHeader;
using NboAttrLog::RecordKind;

/// The header of a record whose payload is these values. Only small numbers and bools declare a fixed size.
template <class... T>
MsgHeader headerFor(EntityId entity, AttributeId id) {
  if constexpr ((((std::is_integral_v<T> || IsIdentifier<T>)&&sizeof(T) <= 2) && ...)) {
    return MsgHeader::fixed(entity, id, (0 + ... + sizeof(T)));
  } else {
    return MsgHeader::variable(entity, id);
  }
}

/// A reference is the entity's id, or 0. Where the peer does not know the entity yet, it is announced first.
template <class T>
void writeValue(Ptr<NboAttrLog::Out> const& out, T const& value) {
  if constexpr (isPtr<T>) {
    out << (value ? value->entityId(out, true, true, true) : EntityId()).value();
  } else if constexpr (std::is_enum_v<T>) {
    out << static_cast<int>(value);
  } else if constexpr (IsIdentifier<T>) {
    out << value.value();
  } else {
    out << value;
  }
}

/// Counts a received number that is no enumerator. It is kept all the same: a newer peer may know it.
void checkEnumerator(Enumeration const& enumeration, U32 value, NboAttrLog::Demuxer* demuxer);

/// `adapter` is null for the parameters of a create-entity record.
template <class T>
T readValue(Ptr<NboAttrLog::In> const& in, AdapterCore const* adapter) {
  if constexpr (isPtr<T>) {
    T entity = in->nextEntity<std::remove_pointer_t<decltype(T().get())>>();
    if (adapter) adapter->noteUpdate();
    return entity;
  } else if constexpr (std::is_enum_v<T>) {
    U32 const value = in->nextU32();
    checkEnumerator(kivEnumeration(T()), value, adapter ? adapter->streamDemuxer() : demuxFor(in));
    return static_cast<T>(value);
  } else if constexpr (IsIdentifier<T>) {
    return T(in->next<typename T::Number>());
  } else if constexpr (std::is_same_v<T, bool>) {
    return in->nextbool();
  } else if constexpr (std::is_same_v<T, double>) {
    return in->nextSeconds();
  } else if constexpr (std::is_integral_v<T>) {
    return in->next<T>();
  } else {
    return in->nextString();
  }
}

template <class... P, class E>
void writeParameters(List<P...>, Ptr<NboAttrLog::Out> const& out, E const& entity) {
  (writeValue(out, P::read(entity)), ...);
}

template <class... P>
Values<List<P...>> readParameters(List<P...>, Ptr<NboAttrLog::In> const& in, AdapterCore const* adapter) {
  return Values<List<P...>>{readValue<typename P::Value>(in, adapter)...};
}

/// Calls `write` again for as long as the output gives its record up.
template <class Write>
auto retrying(Write const& write) {
  while (true) {
    try {
      Expect const expect(Exception::Id::attrLogWrite);
      return write();
    } catch (AttrLogRecordException const&) {
      continue;
    }
  }
}

/// Writes a record that carries these parameters. Only one that names other entities is retried.
template <class... P, class Payload>
void writeRecordWith(List<P...>, Ptr<NboAttrLog::Out> const& out, MsgHeader const& header, Payload const& payload) {
  if constexpr ((isPtr<typename P::Value> || ...)) {
    retrying([&] { writeRecord(out, header, payload); });
  } else {
    writeRecord(out, header, payload);
  }
}

template <class E>
void writeTypeNames(Ptr<NboAttrLog::Out> const& out) {
  out << TypeId{E::kivTypeName};
  if constexpr (hasModelBase<E>) writeTypeNames<typename E::Base>(out);
}

template <class E>
void writeCreateEntity(AdapterCore& adapter) {
  using Section = NboAttrLog::Out::PayloadSection;
  auto const& out = adapter.nboAttrLogOut();
  if (!out || !adapter.kivNotifierEntity()) return;

  auto const header = MsgHeader::variable(EntityId::runtime(), NboAttrLog::RecordId::createEntity);
  writeRecordWith(typename E::Parameters(), out, header, [&] {
    out->currentPayloadSectionIs(Section::types);
    writeTypeNames<E>(out);
    out->currentPayloadSectionIs(Section::parameters);
    writeParameters(typename E::Parameters(), out, subjectOf<E>(adapter));
    out->currentPayloadSectionIs(Section::entityId);
    out << adapter.entityId();
  });
  adapter.doThis();
}

}  // namespace Kiv::Pattern
