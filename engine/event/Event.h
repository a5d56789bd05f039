#pragma once

namespace engine {

// Base of everything the dispatcher delivers; the concrete kind says which listeners get it.
class Event {
  public:
    enum class Type { CUSTOM, TOUCH, KEYBOARD };

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    Type getType() const { return type_; }

  protected:
    explicit Event(Type type) : type_(type) {}

  private:
    Type type_;
};

}  // namespace engine
