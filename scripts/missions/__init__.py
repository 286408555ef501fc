"""The fifty missions as data: one module per hangar aircraft, each with ten missions.

Each module (trainer, aerobatic, bushplane, waterbomber, helicopter) has
`missions()`, returning its ten "Mission N" root nodes in table order;
scripts/make-missions.py writes each to content/missions/mission/MissionNN.json.
`kit` builds the nodes they share.
"""
