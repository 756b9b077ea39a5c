// The object model: TObject, TPersistent, TComponent (ownership, names,
// loading state), property proxies, events, the published table a form
// declares, and the registry of component classes the form reader creates.
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/SysUtils.h"

namespace vcl {

class TObject;
class TComponent;
class TDfmValue;

// An event handler: the sender is the component that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Reports the exception being handled (it is called inside a catch block)
// and never throws. The application object (Forms) sets it to its
// HandleException when it is created.
extern void (*ApplicationHandleException)(TObject* Sender) noexcept;

// Reports the exception being handled through ApplicationHandleException,
// or on standard error while nothing has set it.
void ReportException(TObject* Sender) noexcept;

// Runs f; any exception it throws is reported. The layer runs every event
// handler through it, so no exception reaches the toolkit.
template <class F>
void Guard(TObject* Sender, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    ReportException(Sender);
  }
}

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class name as written in form definitions ("TLabel", "TForm1").
  virtual const char* ClassName() const { return "TObject"; }
};

// A property: reads through a getter and writes through a setter of the
// object it belongs to, so that `Edit1->Text = "x"` and `String s =
// Edit1->Text` read like the form unit expects.
template <class C, class T>
class TProperty {
 public:
  using Getter = T (C::*)() const;
  using Setter = void (C::*)(T);

  TProperty(C* object, Getter getter, Setter setter)
      : FObject(object), FGetter(getter), FSetter(setter) {}
  TProperty(const TProperty&) = delete;

  T Get() const { return (FObject->*FGetter)(); }
  operator T() const { return Get(); }
  TProperty& operator=(T value) {
    (FObject->*FSetter)(std::move(value));
    return *this;
  }
  // Edit2->Text = Edit1->Text copies the value, not the proxy.
  TProperty& operator=(const TProperty& other) { return *this = other.Get(); }

  // Font->Height for a property holding an object.
  T operator->() const requires std::is_pointer_v<T> { return Get(); }

  friend bool operator==(const TProperty& a, const T& b) { return a.Get() == b; }
  // Edit1->Text + "x" (std::string's operator+ is a template and would not
  // see through the proxy).
  friend T operator+(const TProperty& a, const T& b) requires std::is_class_v<T> {
    return a.Get() + b;
  }
  friend T operator+(const T& a, const TProperty& b) requires std::is_class_v<T> {
    return a + b.Get();
  }
  friend std::ostream& operator<<(std::ostream& os, const TProperty& p) requires
      requires(std::ostream& o, const T& t) {
    o << t;
  }
  { return os << p.Get(); }

 private:
  C* FObject;
  Getter FGetter;
  Setter FSetter;
};

// A property without a setter.
template <class C, class T>
class TReadOnlyProperty {
 public:
  using Getter = T (C::*)() const;
  TReadOnlyProperty(C* object, Getter getter) : FObject(object), FGetter(getter) {}
  TReadOnlyProperty(const TReadOnlyProperty&) = delete;
  TReadOnlyProperty& operator=(const TReadOnlyProperty&) = delete;

  T Get() const { return (FObject->*FGetter)(); }
  operator T() const { return Get(); }
  T operator->() const requires std::is_pointer_v<T> { return Get(); }
  friend bool operator==(const TReadOnlyProperty& a, const T& b) { return a.Get() == b; }

 private:
  C* FObject;
  Getter FGetter;
};

// An object whose published properties a form definition can set.
class TPersistent : public TObject {
 public:
  const char* ClassName() const override { return "TPersistent"; }

  // Sets the published property `name` from a form definition. Returns
  // false when this class has no such property; throws EReadError when the
  // value does not fit it.
  virtual bool SetPublishedProperty(const String& name, const TDfmValue& value);
  // Binds the published event `name` (OnClick, ...). False if unknown.
  virtual bool SetPublishedEvent(const String& name, TNotifyEvent handler);
  // The object behind a published object property ("Font" in Font.Height).
  virtual TPersistent* PublishedObject(const String& name);
};

// Component states (a set of flags).
enum TComponentStateFlag : unsigned {
  csLoading = 1U << 0,    // its form definition is being read
  csDestroying = 1U << 1  // it is being destroyed
};
using TComponentState = unsigned;

// The published fields and methods of a form, listed by the form itself:
//   void TForm1::DeclarePublished(TPublished& p) {
//     p.Field("Label1", Label1);
//     p.Method("Edit1Change", &TForm1::Edit1Change);
//   }
// The form reader assigns the fields and binds events by these names.
class TPublished {
 public:
  explicit TPublished(TObject* instance) : FInstance(instance) {}

  template <class C>
  void Field(const String& name, C*& field) {
    FFields[name] = [&field](TComponent* component) {
      C* typed = dynamic_cast<C*>(component);
      if (typed != nullptr) field = typed;
      return typed != nullptr;
    };
  }

  template <class F>
  void Method(const String& name, void (F::*method)(TObject* Sender)) {
    F* self = dynamic_cast<F*>(FInstance);
    if (self == nullptr) throw Exception("Method " + name + " is not of " + FInstance->ClassName());
    FMethods[name] = [self, method](TObject* Sender) { (self->*method)(Sender); };
  }

  bool HasField(const String& name) const { return FFields.count(name) != 0; }
  // Assigns the field `name`; false when the component's class does not fit it.
  bool AssignField(const String& name, TComponent* component) const {
    return FFields.at(name)(component);
  }
  const std::map<String, std::function<bool(TComponent*)>>& Fields() const { return FFields; }
  // The handler bound to the method `name`; empty if there is none.
  TNotifyEvent FindMethod(const String& name) const {
    auto it = FMethods.find(name);
    return it == FMethods.end() ? TNotifyEvent() : it->second;
  }

 private:
  TObject* FInstance;
  std::map<String, std::function<bool(TComponent*)>> FFields;
  std::map<String, TNotifyEvent> FMethods;
};

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  const char* ClassName() const override { return "TComponent"; }

  TReadOnlyProperty<TComponent, TComponent*> Owner{this, &TComponent::GetOwner};
  TProperty<TComponent, String> Name{this, &TComponent::GetName, &TComponent::SetName};
  TReadOnlyProperty<TComponent, int> ComponentCount{this, &TComponent::GetComponentCount};
  TReadOnlyProperty<TComponent, TComponentState> ComponentState{this,
                                                                &TComponent::GetComponentState};

  TComponent* Components(int index) const { return FComponents.at(index); }
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(const String& name) const;
  // Destroys every owned component, last created first.
  void DestroyComponents();

  // Lists the published fields and methods (forms override it).
  virtual void DeclarePublished(TPublished&) {}

  // Loading protocol of the form reader.
  void SetLoading(bool loading);
  // Called once the whole form definition has been read.
  virtual void Loaded() {}

  bool SetPublishedProperty(const String& name, const TDfmValue& value) override;

 protected:
  TComponent* GetOwner() const { return FOwner; }
  String GetName() const { return FName; }
  void SetName(String name);
  int GetComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponentState GetComponentState() const { return FState; }
  bool Loading() const { return (FState & csLoading) != 0; }
  void SetDestroying() { FState |= csDestroying; }
  bool Destroying() const { return (FState & csDestroying) != 0; }

 private:
  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

  TComponent* FOwner = nullptr;
  String FName;
  std::vector<TComponent*> FComponents;
  TComponentState FState = 0;
};

// The component classes a form definition may name.
using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
void RegisterClass(const String& className, TComponentFactory factory);
// The factory of a registered class, or an empty function.
TComponentFactory FindClass(const String& className);

template <class C>
void RegisterClass(const String& className) {
  RegisterClass(className, [](TComponent* owner) -> TComponent* { return new C(owner); });
}

}  // namespace vcl
