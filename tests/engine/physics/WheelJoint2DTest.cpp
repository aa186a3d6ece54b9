#include <cmath>

#include "engine/physics/WheelJoint2D.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::GameObject;
using engine::JointMotor2D;
using engine::Vec2;
using engine::WheelJoint2D;

namespace {

class WheelJoint2DTest : public physics_test::PhysicsFixture {
protected:
    struct Car {
        GameObject* body;
        GameObject* wheels[2];
        WheelJoint2D* joints[2];
    };

    // A 2 x 0.5 body on two wheels of radius 0.3, resting on a long flat ground whose top is 0.
    Car MakeCar(float wheelDrag) {
        Ground("ground", {0, -0.5f}, {400, 1});
        Car car;
        car.body = Crate("car", {0, 0.9f}, {2, 0.5f});
        for (int i = 0; i < 2; ++i) {
            float x = i == 0 ? 0.7f : -0.7f;
            GameObject* wheel = Ball(i == 0 ? "front" : "back", {x, 0.3f}, 0.3f);
            Body(wheel).SetAngularDrag(wheelDrag);
            WheelJoint2D* joint = car.body->AddComponent<WheelJoint2D>();
            joint->SetConnectedBody(&Body(wheel));
            joint->SetAnchor({x, -0.6f});
            car.wheels[i] = wheel;
            car.joints[i] = joint;
        }
        return car;
    }

    static void Drive(Car& car, float degreesPerSecond) {
        for (WheelJoint2D* joint : car.joints) {
            joint->SetMotor(JointMotor2D{degreesPerSecond, 50.0f});
            joint->SetUseMotor(true);
        }
    }
};

struct DriveCase {
    float motorSpeed;  // degrees per second
    float direction;   // expected sign of the car's travel along x
};

// Test names carry the case, not its bytes (which hold addresses that change between builds).
void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << "motor " << c.motorSpeed << " deg/s";
}

class WheelJoint2DDriveTest : public WheelJoint2DTest,
                              public ::testing::WithParamInterface<DriveCase> {};

TEST_P(WheelJoint2DDriveTest, MotorSpeedSignPicksTheDirection) {
    Car car = MakeCar(0.05f);
    Steps(50);  // settle on the suspension
    float x0 = car.body->transform().position().x;
    Drive(car, GetParam().motorSpeed);
    Steps(100);
    float travelled = car.body->transform().position().x - x0;
    EXPECT_GT(travelled * GetParam().direction, 2.0f);
    EXPECT_GT(Body(car.body).velocity().x * GetParam().direction, 1.0f);
    // The wheels turn at the motor's speed relative to the body.
    EXPECT_NEAR(car.joints[0]->jointSpeed(), GetParam().motorSpeed,
                std::fabs(GetParam().motorSpeed) * 0.05f);
}

// A car facing +x drives forward with a negative speed: its wheels turn clockwise.
INSTANTIATE_TEST_SUITE_P(Signs, WheelJoint2DDriveTest,
                         ::testing::Values(DriveCase{-720.0f, 1.0f}, DriveCase{720.0f, -1.0f}));

TEST_F(WheelJoint2DTest, CarCoastsWithoutAcceleratingWhenTheMotorsStop) {
    Car car = MakeCar(0.5f);
    Steps(50);
    Drive(car, -720.0f);
    Steps(100);
    float v0 = Body(car.body).velocity().x;
    ASSERT_GT(v0, 3.0f);

    for (WheelJoint2D* joint : car.joints)
        joint->SetUseMotor(false);
    float previous = v0;
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        float v = Body(car.body).velocity().x;
        EXPECT_LE(v, previous + 1e-3f) << "step " << i;
        previous = v;
    }
    EXPECT_GT(previous, 0.0f);       // still rolling forward
    EXPECT_LT(previous, v0 * 0.9f);  // but slower
}

TEST_F(WheelJoint2DTest, SuspensionGivesUnderLoadAndARigidOneDoesNot) {
    Car soft = MakeCar(0.05f);
    Steps(100);
    // The spring holds the body's weight by compressing (the wheel rides up the axis).
    EXPECT_GT(soft.joints[0]->jointTranslation(), 0.005f);

    for (WheelJoint2D* joint : soft.joints) {
        engine::JointSuspension2D rigid = joint->suspension();
        rigid.frequency = 0.0f;
        joint->SetSuspension(rigid);
    }
    Steps(50);
    EXPECT_NEAR(soft.joints[0]->jointTranslation(), 0.0f, 0.01f);
}

TEST_F(WheelJoint2DTest, JointComesBackWhenTheWheelReturns) {
    Car car = MakeCar(0.05f);
    Steps(20);
    car.wheels[0]->SetActive(false);
    Steps(20);  // the body now leans on one wheel and its own corner; nothing may break
    EXPECT_EQ(car.joints[0]->jointSpeed(), 0.0f);
    car.wheels[0]->transform().SetPosition(car.body->transform().TransformPoint({0.7f, -0.6f}));
    car.wheels[0]->SetActive(true);
    Drive(car, -360.0f);
    Steps(20);
    EXPECT_NEAR(car.joints[0]->jointSpeed(), -360.0f, 40.0f);
}

TEST_F(WheelJoint2DTest, WithoutAConnectedBodyTheJointHoldsToTheWorld) {
    GameObject* hanging = Crate("hanging", {0, 5}, {1, 1});
    auto* joint = hanging->AddComponent<WheelJoint2D>();
    joint->SetAnchor({0.5f, 0.5f});  // top right corner
    engine::JointSuspension2D rigid;
    rigid.frequency = 0.0f;
    joint->SetSuspension(rigid);
    Steps(100);
    Vec2 corner = hanging->transform().TransformPoint({0.5f, 0.5f});
    EXPECT_NEAR(corner.x, 0.5f, 0.02f);
    EXPECT_NEAR(corner.y, 5.5f, 0.02f);
    EXPECT_LT(hanging->transform().position().x, 0.4f);  // it swung down from the corner
}

TEST_F(WheelJoint2DTest, DestroyedWheelsDoNotPinTheCar) {
    Car car = MakeCar(0.05f);
    Steps(20);
    GameObject::Destroy(car.wheels[0]);
    GameObject::Destroy(car.wheels[1]);
    Steps(60);
    EXPECT_NEAR(car.body->transform().position().y, 0.25f, 0.02f);  // lying on the ground
}

}  // namespace
