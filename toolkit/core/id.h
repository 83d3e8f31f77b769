#pragma once
// An object bound to the application and to a resource of the graphics layer (window, image,
// cursor, font). It is "created" while it holds its platform handle; the subclasses make and free
// the resource in create and destroy. GUI thread only.

#include "toolkit/core/object.h"

class FXApp;

class FXId : public FXObject {
  FX_CLASS(FXId)

 public:
  explicit FXId(FXApp* application = nullptr) : application(application) {}
  ~FXId() override;

  FXApp* getApp() const { return application; }
  void* getUserData() const { return userData; }
  void setUserData(void* data) { userData = data; }
  // The graphics layer's object; none until created.
  void* id() const { return platformHandle; }

  // The application as an object reference. Loading accepts only an object of the application
  // class (or none): anything else is bad data, and the field stays empty.
  void save(FXStream& stream) const override;
  void load(FXStream& stream) override;

  // Nothing at this level.
  virtual void create();
  virtual void detach();
  virtual void destroy();

 protected:
  FXApp* application;
  void* userData = nullptr;
  void* platformHandle = nullptr;
};
