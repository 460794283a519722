# The peer workload, built in code: a walled 30 m x 30 m floor, 60 movers
# (kinematic capsules moved with move_and_slide) and 40 box areas that count
# the movers entering and leaving them. bench/bench_peer.cpp builds the same
# in our engine; the sizes, places, speeds and turns below must match it.
#
#   godot3-server --path bench/peer/godot --fixed-fps 60 --frames=3000
#
# Prints one line: the wall time and frames a second of the measured
# physics frames only (the scene's building and a warm-up second excluded),
# and the entries and exits the areas counted over the whole run.
extends Spatial

const MOVERS = 60
const AREAS = 40
const SPEED = 3.0           # metres a second
const TURN_FRAMES = 78      # a new heading every 1.3 s at 60 Hz
const TURN = 2.4            # radians: about 137 degrees, headings never repeat
const RADIUS = 0.4
const TIP_TO_TIP = 1.8
const WARM_UP = 60

var frames = 3000
var movers = []
var headings = []
var frame = 0
var started_usec = 0
var entries = 0
var exits = 0

func _ready():
	for arg in OS.get_cmdline_args():
		if arg.begins_with("--frames="):
			frames = int(arg.substr(9, arg.length() - 9))
	_solid(Vector3(0, -0.5, 0), Vector3(30, 1, 30))
	_solid(Vector3(0, 1.5, 15.15), Vector3(30.6, 3, 0.3))
	_solid(Vector3(0, 1.5, -15.15), Vector3(30.6, 3, 0.3))
	_solid(Vector3(15.15, 1.5, 0), Vector3(0.3, 3, 30.6))
	_solid(Vector3(-15.15, 1.5, 0), Vector3(0.3, 3, 30.6))
	for i in range(AREAS):
		_area(Vector3(-12.25 + 3.5 * (i % 8), 1.05, -10.0 + 5.0 * (i / 8)))
	for i in range(MOVERS):
		_mover(Vector3(-13.5 + 3.0 * (i % 10), 0.02 + TIP_TO_TIP / 2, -12.5 + 5.0 * (i / 10)))
		headings.append(0.3 + 0.7 * i)

func _solid(centre, size):
	var body = StaticBody.new()
	var shape = CollisionShape.new()
	shape.shape = BoxShape.new()
	shape.shape.extents = size / 2
	body.add_child(shape)
	body.translation = centre
	add_child(body)

func _area(centre):
	var area = Area.new()
	var shape = CollisionShape.new()
	shape.shape = BoxShape.new()
	shape.shape.extents = Vector3(1, 1, 1)
	area.add_child(shape)
	area.translation = centre
	area.connect("body_entered", self, "_on_entered")
	area.connect("body_exited", self, "_on_exited")
	add_child(area)

func _mover(centre):
	var body = KinematicBody.new()
	var shape = CollisionShape.new()
	shape.shape = CapsuleShape.new()
	shape.shape.radius = RADIUS
	shape.shape.height = TIP_TO_TIP - 2 * RADIUS
	# Godot's capsule lies along Z; stood up along Y like ours.
	shape.rotation_degrees = Vector3(90, 0, 0)
	body.add_child(shape)
	body.translation = centre
	add_child(body)
	movers.append(body)

func _on_entered(_body):
	entries += 1

func _on_exited(_body):
	exits += 1

func _physics_process(_delta):
	if frame == WARM_UP:
		started_usec = OS.get_ticks_usec()
	elif frame == WARM_UP + frames:
		var seconds = (OS.get_ticks_usec() - started_usec) / 1e6
		print("godot frames=%d seconds=%.4f frames_per_s=%.1f entries=%d exits=%d" %
			[frames, seconds, frames / seconds, entries, exits])
		get_tree().quit()
		return
	for i in range(MOVERS):
		if (frame + i * 7) % TURN_FRAMES == 0 and frame > 0:
			headings[i] += TURN
		var h = headings[i]
		movers[i].move_and_slide(Vector3(cos(h), 0, sin(h)) * SPEED, Vector3.UP)
	frame += 1
