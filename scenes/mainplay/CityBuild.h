#pragma once

#include <string>

#include "core/hub/KorvinController.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

class MDealers;
class TrafficCarBrake;
namespace engine {
class Engine;
}
class MissionPickIcon;

// The city scene is built in parts, one file each, all wired to the one hub.
namespace scenes::mainplay {

// The engine's names every part of the city is written in.
using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The edges of the city's ground. It ends 200 m from the centre, but for the east, where the
// traffic's last road runs along x = 200 and its outer lane and pavement lie up to 9 m further out.
inline constexpr float kGroundWest = -200;
inline constexpr float kGroundEast = 212;
inline constexpr float kGroundSouth = -200;
inline constexpr float kGroundNorth = 200;

struct CityBuild {
  engine::Scene& scene;
  KorvinController& hub;
  engine::Transform& hud;      // the screen canvas of the HUD
  engine::Transform& dialogs;  // the canvas the in-game dialogs sit on, above the HUD
  // The dock's oil-tanker mission, inactive until its dealer shows it; later parts put the
  // mission's scene components under it.
  engine::Handle<engine::GameObject> oilTankerMission = {};
};

// Cameras of each vehicle mode, the cop bar, the fade image, the job prompt, the wreck pools.
void BuildHubHooks(CityBuild& city);
// The sound manager, the message toast, the result dialogs and the mission timer.
void BuildSoundsAndDialogs(CityBuild& city);
// Screen indicators, the guide path, the minimap and the navigation obstacles.
void BuildGuidance(CityBuild& city);
// The settings dialog and the reward panels of the city.
void BuildSettingsAndRewards(CityBuild& city);
// The people and vehicles of the city: the player's abilities, drivable cars and their pools.
void BuildVehicles(CityBuild& city);
// The traffic, its roads and cars, the player's car pool and the vehicle spawners.
void BuildTraffic(CityBuild& city);
// A traffic vehicle's brake zone, `start` ahead of its middle: it holds the vehicle for the player
// on its path. Its wiring to the vehicle (its drive, its path's width) is the caller's.
TrafficCarBrake& AddBrakeZone(engine::GameObject& vehicle, float start);
// The people of the city: pedestrian templates of both genders and each reaction, walking the
// traffic's sidewalks, their skins, corpses and footsteps, the hub's melee hit effect and the
// player's death pose. Needs the traffic built.
void BuildPeople(CityBuild& city);
// The motorbikes: the traffic's, the police's, the player's pooled ones and the pizza bike, their
// riders' pools, the bike camera and the boost button.
void BuildBikes(CityBuild& city);
// The job registry, the police radio and the big map with its job icons.
void BuildJobs(CityBuild& city);
// The taxi job: its dealer, taxis, fares, passenger points, drop trigger and pay panel.
void BuildTaxiJob(CityBuild& city);
// The ambulance job: its dealer, the hospital, the ambulance, the stretcher crew, the patient
// points, the patient and hospital trigger and the start and pay panels.
void BuildAmbulanceJob(CityBuild& city);
// The crane job at the port: the quay, the ship with its container slots, the crane on its rail,
// its views and controls, the drop zone and the container templates.
void BuildCraneJob(CityBuild& city);
// The forklift job in its yard: the forklift, the pick and drop points and the pallet templates.
void BuildForkliftJob(CityBuild& city);
// The bus job: its dealer, the bus with its door and seats, three routes of stops and passengers,
// the stop trigger, the fade at a stop and the job's panels.
void BuildBusJob(CityBuild& city);
// The pizza job: the restaurant, its chef, the pizza bike, the pick-up and delivery triggers, the
// customers' points and templates, the start, pay, tip and pizzas-left panels and the dialogue.
void BuildPizzaJob(CityBuild& city);
// The day, dusk and night of the city: its sky, fog and sun moods and their cycle, the street
// lights and the lit windows. Needs the sun ("Directional Light") and the buildings built.
void BuildEnvironment(CityBuild& city);

// The player's look: the save manager the hub's runtimeSaveManager names, and the modular model
// the player wears with save slot 0's look. Needs the hub; fills its runtimeSaveManager.
void BuildPlayerLook(CityBuild& city);
// The weapon lock panel, which opens when the player takes up a locked weapon.
void BuildWeaponLock(CityBuild& city);
// The frame-rate watch over the gameplay cameras and the traffic, and the cameras' view
// distances per layer.
void BuildGameplayCameras(CityBuild& city);
// The big map's camera as the full-screen map's: the gameplay camera is put away while it is open.
void BuildLargeMap(CityBuild& city);
// The look hint of the city's first seconds and the pulse of the get-in prompt.
void BuildOverlays(CityBuild& city);
// Once every part is built: the HUD's dialogs over the rest of the HUD, and the dialogs that stop
// the game over the other dialogs, the death dialog over them all.
void RaiseDialogs(CityBuild& city);
// Once every part is built: the minimap's road line is drawn by the two map cameras alone (the
// minimap's and the big map's); every other camera of the city, mission intros and cut scenes
// included, leaves its layer out.
void KeepMinimapLayerToTheMaps(CityBuild& city);

// The dialogs that stop the game: death, out of time, pause, the health refill offer with the
// HUD's health bar, and the ad countdown; the HUD's pause button and the Escape key.
void BuildPauseDialogs(CityBuild& city);

// What a car knocks over: the hub's pool of broken street lights and their template, a few
// hydrants and bins that stand still until hit, and the one water stream of a knocked hydrant.
void BuildStreetProps(CityBuild& city);

// The park south-east of the centre: the water mines' blast (the hub's), a soccer pitch with its
// goal and ball, two ramps with boosters, a pond with water mines, benches and cones that stand
// again after a knock, the four trash bins and a cone dropper (the hub's prop spawner).
void BuildCityProps(CityBuild& city);
// The yard south of the city's last road: a gate that lifts for the player on foot, a guard who salutes him and
// a shed whose double door opens for anything.
void BuildSceneTriggers(CityBuild& city);
// The powers' range: the fire ball and spirit bomb templates, a pad that casts each one and the
// dummies they are cast at.
void BuildPowers(CityBuild& city);
// The houses for sale: a sale sign by the owner's spawn point of each, the buy panel, the doors
// that open once bought and the house manager.
void BuildHouses(CityBuild& city);
// The car showroom: three locked luxury cars on their caged stands, their triggers and the
// unlock dialog with its rewarded ad. Its cars are the vehicles' test car.
void BuildShowroom(CityBuild& city);

// The police: the chase's controller with its HUD stars, chase area, spawn spots and the dispatch
// that starts a chase when people are run over; police car and officer templates; the busted
// bar; the station's entrance.
void BuildPolice(CityBuild& city);

// The airfield west of the streets: its runway and hangar, the pooled planes on their stand
// with the plane spawner, the plane camera and the plane's panel with its thrust slider. Needs
// the mode cameras and the vehicle pools.
void BuildAirfield(CityBuild& city);
// The rail loop round the city: its track, two stations with their "TrainStopper" points, the
// train and its driving panel.
void BuildRailLoop(CityBuild& city);
// The hover flight: the helicopters in the hub's pool, the jet-pack beside the police station, the
// helipad on its roof, the hover camera and the HUD's lift, yaw and dive controls.
void BuildHoverFlight(CityBuild& city);
// The water at the boat markers that carries boats, the boats in the hub's pool and the police
// boat moored in the western harbour.
void BuildHarbour(CityBuild& city);
// The tank on its marker with its cannon's HUD controls, and the HUD's cheat panel with one
// pre-placed vehicle of each kind. After the parts whose vehicle templates it places.
void BuildTankAndCheats(CityBuild& city);

// The rocket, its flash and hit effect, and the car, bike and helicopter wrecks, as templates.
void RegisterWreckAndRocketTemplates(engine::Engine& game);
// The vehicle weapons: the target marker, the hover panel's gun and rocket buttons, the plane
// panel's gun, the armed cars west of the police station and their weapons' panel. Needs the
// hover controls built; arms the plane when the airfield was built before it.
void BuildArmedVehicles(CityBuild& city);

// The derby dealer south-west of the centre: its trigger, its start dialog on the HUD, and the
// big map's derby button, which opens the same dialog.
void BuildDerbyDealer(CityBuild& city);
// The gangsters: their template, with his sight sensor and his fight, and their patrols in the
// city, on paths of their own away from the streets the player's runs walk.
void BuildGangsters(CityBuild& city);
// The story-mission dealers in their group (the hub's dealer), with their missions: a checkpoint
// course per vehicle kind and the complaints with their speeding cars; the busting bar.
void BuildStoryMissions(CityBuild& city);
// The speed gates across the long edge roads and the hub's speed-reward panel.
void BuildSpeedGates(CityBuild& city);
// The stunt dealer's missions: their stunt points on the yard's ramps and on roofs, the yard's
// ramps and the car that waits at their foot. Needs the story dealers.
void BuildStuntMissions(CityBuild& city);
// The officers dealer's missions: squads of target enemies on their routes, with the enemies'
// templates. Needs the story dealers.
void BuildOfficersMissions(CityBuild& city);
// The first run's intro: the opening cut-scene, the red vehicle, the waypoint, the destination
// and its end cut-scene. Hides the dealers until the intro is done. Needs the story dealers.
void BuildIntro(CityBuild& city);
// The dock dealer's spot at the port and its three missions: the hostage rescue with its
// hostages, the oil tanker's body (the city's oilTankerMission) and the flight in the historical
// plane with its goal. Needs the story dealers, the traffic spawner and the plane template.
void BuildDockMissions(CityBuild& city);
// The Zero dealer's plane-shooting mission: the gun emplacement north of the centre with its gun,
// gun camera and HUD controls, the enemy plane and the wave's spawn and move points.
void BuildZeroMissions(CityBuild& city);
// The stolen-assets missions of their dealer: the stolen cars, bike and boat, the guards' spots
// and the park points, on the block east of the dealer and by the south-east bay.
void BuildStolenAssets(CityBuild& city);
// The oil tanker's content, placed afresh for each run of its mission: the oil truck on the quay
// south of the dock dealer, its trailer, the hook-up, the truck parking point and the end
// cut-scene. Needs the oil-tanker mission.
void BuildOilTanker(CityBuild& city);

// The HUD button that opens the spin wheel over the city. Needs the HUD; tags it "MainCanvas".
void BuildSpinWheelButton(CityBuild& city);

// Used by each job's part after BuildJobs: puts its dealer's object in the registry's slot for
// its job number, and its button on the big map at the screen point of worldPoint.
void AddDealer(CityBuild& city, int jobNumber, engine::GameObject& dealer);
void AddJobToMap(CityBuild& city, int jobNumber, engine::Transform& worldPoint, const std::string& label);
// The registry and the big map BuildJobs made, if it ran.
MDealers* JobRegistryOf(const CityBuild& city);
MissionPickIcon* BigMapOf(const CityBuild& city);

}  // namespace scenes::mainplay
