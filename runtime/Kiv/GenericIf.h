#pragma once

#include <Kiv/KivType.h>
#include <Kiv/NotifieeConst.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace Kiv {

/// What a generic interface throws. `what()` tells the kind and contains the subject.
class GenericIfException : public Exception {
 public:
  enum class Kind { constInstance, badIndex, type, unknownArg, unknownAttr, opNotSupported, noEntity };

  GenericIfException(Kind kind, String8 subject, U32 opId = 0);

  Kind kind() const { return kind_; }
  /// The text that it was raised with: mostly the name of an attribute, an argument or a type.
  String8 const& subject() const { return subject_; }
  /// The operation that was refused, for `opNotSupported`.
  U32 opId() const { return opId_; }

 private:
  Kind kind_;
  String8 subject_;
  U32 opId_;
};

/// A value or an entity, for a tool that knows no model type. A const one refuses every modifying operation and
/// hands its constness on to what it returns.
class GenericIf : public PtrInterface::Notifiee {
 public:
  class AttributeIteratorConst;
  using AttributeIterator = AttributeIteratorConst;
  class List;
  class List_;
  class Observer;

  struct AttributeOp {
    enum OpId : U32 {
      opGet = 0,       ///< Reads the attribute, or its member or value at the index.
      opCount = 1,     ///< The number of members of a collection.
      opVersion = 2,   ///< The modification stamp of a collection.
      opContains = 3,  ///< Whether the index is a key of a collection.
      opSet = 128,     ///< Assigns the value (at the index), or finds or creates a member from an argument list.
      opDel = 129,     ///< Removes the member or value (at the index) and returns it.
    };
    static constexpr U32 lastModifyingOp = 255;

    bool modifies() const { return opId >= opSet && opId <= lastModifyingOp; }

    AttributeId attributeId;
    OpId opId;
  };

  ~GenericIf() override;

  bool isConst() const { return isConst_; }
  virtual KivType const* type() const = 0;
  /// The value or entity as a `type`; valid while this interface lives. Throws the type exception for another type.
  virtual void* voidPtrIs(Ptr<KivType const> const& type) const = 0;
  virtual String8 strRep() const = 0;
  /// Another interface over the same entity, or over a copy of the value. Observers are not copied.
  virtual Ptr<GenericIf> clone() = 0;
  Ptr<GenericIf const> clone() const { return const_cast<GenericIf*>(this)->clone(); }

  /// Throws the unknown-attribute exception for a name that the type does not have.
  virtual AttributeId attributeId(TextView name) const;
  virtual String8 attributeString(AttributeId id) const;
  /// Returns what was read, created or removed; null for a null entity and after an assignment.
  /// Every argument is checked before anything changes.
  virtual Ptr<GenericIf> attributeOp(AttributeOp const& op, Ptr<GenericIf const> const& index,
                                     Ptr<GenericIf> const& value);

  /// An iterator at the first member of a collection; at the end for an interface over no entity.
  virtual AttributeIteratorConst attributeIteratorConst(AttributeId id) const;
  /// An iterator at `key`, or at the end when that is absent.
  virtual AttributeIteratorConst attributeIteratorKeyConst(AttributeId id, Ptr<GenericIf const> const& key) const;
  AttributeIterator attributeIterator(AttributeId id);
  AttributeIterator attributeIteratorKey(AttributeId id, Ptr<GenericIf const> const& key);

  /// Where an iterator stands in one collection. It keeps the entity and the current member alive.
  struct IteratorState {
    virtual ~IteratorState() = default;
    virtual bool nonNull() const = 0;
    virtual void advance() = 0;
    virtual Ptr<GenericIf> key() const = 0;
    virtual Ptr<GenericIf> obj(bool isConst) const = 0;
    virtual std::unique_ptr<IteratorState> clone() const = 0;
  };

  // The inside of an iterator; tools use the iterator's own operations.
  Ptr<GenericIf> attributeIterator_iterObj(AttributeIteratorConst const& iterator) const;
  Ptr<GenericIf const> attributeIterator_iterKey(AttributeIteratorConst const& iterator) const;
  void attributeIterator_iterInc(AttributeIteratorConst const& iterator) const;
  std::unique_ptr<IteratorState> attributeIterator_iterClone(AttributeIteratorConst const& iterator) const;
  bool attributeIterator_nonNull(AttributeIteratorConst const& iterator) const;
  void attributeIterator_iterDel(AttributeIteratorConst const& iterator) const;

  /// Reports a change to the observers: of the attribute as a whole, or at one key.
  void onAttribute(AttributeId id, Ptr<GenericIf const> const& key = nullptr);
  ActivitySm* actsm() override;

  [[noreturn]] static void throwConstException(String8 const& text);
  [[noreturn]] static void throwBadIndexAttrException(String8 const& text);
  [[noreturn]] static void throwTypeException(String8 const& text);
  [[noreturn]] static void throwUnknownArgException(String8 const& text);
  [[noreturn]] static void throwUnknownAttrException(String8 const& text);
  [[noreturn]] static void throwOpNotSupportedException(String8 const& text, U32 opId, bool = false);

 protected:
  explicit GenericIf(bool isConst) : isConst_(isConst) {}

  /// False until the first observer comes. Until then nothing is reported, and nothing deferred.
  bool isObserved() const { return machine_ != nullptr; }

 private:
  bool isConst_;
  Ptr<PtrInterface> machine_;  // the ActivitySm, from the first observer on
};

/// Walks a collection in the map's order, and survives any change to it. It keeps its interface alive.
class GenericIf::AttributeIteratorConst {
 public:
  AttributeIteratorConst(Ptr<GenericIf const> owner, AttributeId id, std::unique_ptr<IteratorState> state)
      : owner_(std::move(owner)), id_(id), state_(std::move(state)) {}
  AttributeIteratorConst(AttributeIteratorConst const& other)
      : AttributeIteratorConst(other.owner_, other.id_, other.owner_->attributeIterator_iterClone(other)) {}
  AttributeIteratorConst& operator=(AttributeIteratorConst other) noexcept;
  ~AttributeIteratorConst() { owner_->attributeIterator_iterDel(*this); }

  AttributeId attributeId() const { return id_; }
  /// False at the end.
  explicit operator bool() const { return owner_->attributeIterator_nonNull(*this); }
  /// The current key, always const; null at the end.
  Ptr<GenericIf const> key() const { return owner_->attributeIterator_iterKey(*this); }
  /// The current member or value; null at the end.
  Ptr<GenericIf> obj() const { return owner_->attributeIterator_iterObj(*this); }
  /// Does nothing at the end.
  AttributeIteratorConst& operator++();

 private:
  friend GenericIf;

  Ptr<GenericIf const> owner_;
  AttributeId id_;
  mutable std::unique_ptr<IteratorState> state_;
};

/// An argument list: generic values by position, each of which may be null.
class GenericIf::List {
 public:
  List() = default;
  List(std::initializer_list<Ptr<GenericIf>> elements) : elements_(elements) {}
  explicit List(std::vector<Ptr<GenericIf>> elements) : elements_(std::move(elements)) {}

  static KivType* _fwkType();

  std::vector<Ptr<GenericIf>> const& elements() const { return elements_; }

 private:
  std::vector<Ptr<GenericIf>> elements_;
};

String8 valueToStrep(GenericIf::List const& list);

}  // namespace Kiv
