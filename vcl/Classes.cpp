/*
 * Components form an ownership tree: one constructed with an owner joins that owner's list, and an
 * owner being destroyed deletes whatever its list still holds. Published names a component does
 * not handle fall through to the base, where false or null means unknown. Class names map to
 * factories in one registry, and exceptions go to the installed handler or, without one, to
 * stderr.
 */
#include "vcl/Classes.h"

#include <algorithm>
#include <cstdio>

#include "vcl/DfmValue.h"

namespace vcl {

void (*ApplicationHandleException)(TObject* Sender) noexcept = nullptr;

// Call it from inside a catch block: the fallback rethrows the current exception to learn its
// type, and with none active the bare throw ends the program.
void ReportException(TObject* Sender) noexcept {
  if (ApplicationHandleException != nullptr) {
    ApplicationHandleException(Sender);
    return;
  }
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception\n");
  }
}

bool TPersistent::SetPublishedProperty(const String&, const TDfmValue&) { return false; }
bool TPersistent::SetPublishedEvent(const String&, TNotifyEvent) { return false; }
TPersistent* TPersistent::PublishedObject(const String&) { return nullptr; }

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FState |= csDestroying;
  DestroyComponents();
  // The owner is already null when DestroyComponents deletes this one; a component deleted
  // directly unlinks itself here.
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::InsertComponent(TComponent* component) {
  component->FOwner = this;
  FComponents.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

void TComponent::DestroyComponents() {
  // Newest first, reading the list afresh each pass because a destructor may delete siblings,
  // which shortens it.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    RemoveComponent(last);
    delete last;
  }
}

TComponent* TComponent::FindComponent(const String& name) const {
  // Unnamed components have an empty FName, so an empty name would match the first of them.
  if (name.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameText(component->FName, name)) return component;
  return nullptr;
}

void TComponent::SetName(String name) {
  if (name == FName) return;
  if (FOwner != nullptr && !name.empty()) {
    TComponent* other = FOwner->FindComponent(name);
    // Finding itself is no clash, so "edit1" can become "Edit1". A throw leaves the old name in
    // place.
    if (other != nullptr && other != this)
      throw Exception("A component named " + name + " already exists");
  }
  FName = std::move(name);
}

void TComponent::SetLoading(bool loading) {
  if (loading)
    FState |= csLoading;
  else
    FState &= ~static_cast<TComponentState>(csLoading);
}

bool TComponent::SetPublishedProperty(const String& name, const TDfmValue& value) {
  if (name == "Name") {
    SetName(value.AsIdent());
    return true;
  }
  if (name == "Tag") {
    static_cast<void>(value.AsInteger());
    return true;
  }
  return TPersistent::SetPublishedProperty(name, value);
}

// Built on first use, so classes can register during static initialization in whatever order.
static std::map<String, TComponentFactory>& ClassRegistry() {
  static std::map<String, TComponentFactory> registry;
  return registry;
}

void RegisterClass(const String& className, TComponentFactory factory) {
  ClassRegistry()[className] = std::move(factory);
}

// An unregistered name gives an empty factory, to be tested before calling.
TComponentFactory FindClass(const String& className) {
  auto it = ClassRegistry().find(className);
  return it == ClassRegistry().end() ? TComponentFactory() : it->second;
}

}  // namespace vcl
